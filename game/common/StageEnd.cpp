/*
 * Gathers a drag group's nodes in index order, leaving out null ones.
 */
#include "common/StageEnd.h"

namespace common {

NodeList itemsOf(const DragGroup& group) {
  NodeList items;
  for (size_t k = 0; k < group.size(); ++k) items.add(group[k].node);
  return items;
}

}  // namespace common
