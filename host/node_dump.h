#pragma once
// The `dump` command: the running scene's node tree as `node` events, one per node, depth first in
// child order: depth, kind, image or class, position, scale, rotation, opacity, visibility, z.
#include <string>

namespace engine {
class Node;
}

namespace host {

// The trace text of one node (without the "node" kind), e.g.
// `2 Sprite "bus.png" pos=512,384 scale=1,1 rot=0 op=255 vis=1 z=3`.
std::string describeNode(engine::Node& node, int depth);

// Emits the whole tree under `root` (the root at depth 0).
void dumpTree(engine::Node& root);

}  // namespace host
