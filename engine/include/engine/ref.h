#pragma once
// Intrusive reference counting for scene-graph objects. Factories return objects held by the
// autorelease pool until something retains them; the pool drains at the end of every frame.
#include <cstdint>
#include <new>
#include <utility>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain();
  void release();       // deletes the object when the count reaches zero
  Ref* autorelease();   // one release at the next drain of the pool
  uint32_t getReferenceCount() const { return refCount_; }

 protected:
  Ref() = default;
  virtual ~Ref();

 private:
  uint32_t refCount_ = 1;
};

// Owning smart pointer over a Ref: retains on copy, releases on destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~RefPtr() { if (p_) p_->release(); }
  RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// Releases every object queued by autorelease(). Called by the director at the end of each frame.
void drainAutoreleasePool();

// Finishes a factory: runs init() on an object the class built itself (engine classes keep their
// constructors protected), autoreleases it, or destroys it when init fails.
template <class T, class... Args>
T* initAutoreleased(T* obj, Args&&... args) {
  if (obj && obj->init(std::forward<Args>(args)...)) {
    obj->autorelease();
    return obj;
  }
  if (obj) obj->release();
  return nullptr;
}

// Builds T through its init(); returns it autoreleased, or nullptr (destroyed) when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  return initAutoreleased(new (std::nothrow) T(), std::forward<Args>(args)...);
}

}  // namespace engine
