#pragma once

namespace engine {

// Implemented by a component that takes the animator's root motion itself. When the animator's
// object has one, the animator never moves the object: it calls every enabled handler after
// each evaluation, and the handler reads deltaPosition or rootPosition from the animator.
class RootMotionHandler {
 public:
  virtual ~RootMotionHandler() = default;
  virtual void OnAnimatorMove() = 0;
};

}  // namespace engine
