#pragma once
// A member callback of a node, kept with its name: the scheduler keys timers by (target, member)
// and the trace names members, so the name travels with the pointer.
#include <string_view>

namespace engine {

class Node;

struct Selector {
  using Fn = void (Node::*)(float);
  Fn fn = nullptr;
  const char* name = "";  // the bare member name, without the class prefix

  bool operator==(const Selector& o) const { return fn == o.fn; }

  template <class T>
  static Selector make(void (T::*member)(float), const char* qualified) {
    return Selector{static_cast<Fn>(member), bareName(qualified)};
  }

  static const char* bareName(const char* qualified) {
    const char* last = qualified;
    for (const char* p = qualified; *p; ++p)
      if (p[0] == ':' && p[1] == ':') last = p + 2;
    return last;
  }
};

}  // namespace engine

// ENGINE_SEL(Bus_View::GenVar_5): the member as a scheduler key, named "GenVar_5".
#define ENGINE_SEL(qualified_member) ::engine::Selector::make(&qualified_member, #qualified_member)
