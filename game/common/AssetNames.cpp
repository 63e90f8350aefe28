/*
 * Fills printf-style formats through fixed buffers: numbered keeps at most 95 characters and
 * pairPicture 63, cutting longer names.
 */
#include "common/AssetNames.h"

#include <cstdio>

namespace common {

std::string numbered(const char* format, int n) {
  char name[96];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

std::string pairPicture(const char* format, int a, int b) {
  char name[64];
  std::snprintf(name, sizeof name, format, a, b);
  return name;
}

}  // namespace common
