#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Material;
class Mesh;

// One mesh drawn with one material at a world placement.
struct DrawRequest {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  glm::mat4 model{1};
  int layer = 0;
};

// A component that draws itself in the 3D picture without a MeshRenderer (text on a board in
// the world); the renderer asks every active one each frame.
class CustomRenderable {
 public:
  virtual ~CustomRenderable() = default;
  virtual void CollectDraws(std::vector<DrawRequest>& out) = 0;
};

}  // namespace engine
