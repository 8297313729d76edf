#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared liveness record: outlives its object so that handles can tell it is gone.
struct Life {
  Object* object = nullptr;
};

// Base of everything the engine owns by identity (objects, components).
class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  virtual void set_name(std::string name) { name_ = std::move(name); }
  std::uint64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<Life>& life() const { return life_; }
  // True once Destroy was asked for, even before the end of the frame takes it away.
  bool destroyRequested() const { return destroyRequested_; }

 protected:
  friend class World;
  std::string name_;
  std::uint64_t id_;
  std::shared_ptr<Life> life_;
  bool destroyRequested_ = false;
};

// A handle that reads as null once its object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  // True when the handle was set to an object that has since been destroyed.
  bool expired() const { return life_ && !life_->object; }

  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

// True when the pointer refers to a live object (not null and not destroyed).
inline bool IsAlive(const Object* o) { return o && o->life() && o->life()->object; }

}  // namespace engine
