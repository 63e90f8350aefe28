#include "engine/ref.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
std::vector<Ref*>& pool() {
  static std::vector<Ref*> objects;
  return objects;
}
}  // namespace

Ref::~Ref() = default;

void Ref::retain() { ++refCount_; }

void Ref::release() {
  assert(refCount_ > 0);
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  pool().push_back(this);
  return this;
}

void drainAutoreleasePool() {
  // Releases may autorelease more objects (a destructor building nothing is the rule, but be safe).
  while (!pool().empty()) {
    std::vector<Ref*> batch;
    batch.swap(pool());
    for (Ref* obj : batch) obj->release();
  }
}

}  // namespace engine
