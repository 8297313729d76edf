#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Material;
class Mesh;

// Many copies of one small mesh (the spectators of a crowd), each with its own placement and
// colours. The renderer draws every copy of every active MeshInstances that shares the mesh and
// the material in one draw, so a crowd of hundreds costs what one object does. Copies cast no
// shadow (they are meant for dressing outside the field of play).
class MeshInstances final : public Component {
 public:
  struct Instance {
    // In the object's space.
    glm::mat4 placement{1};
    // Vertices before the mesh's second-colour vertex take this colour (times their own)...
    Color color{1, 1, 1, 1};
    // ...and those from it on this one (a figure's head above its body).
    Color secondColor{1, 1, 1, 1};
  };

  // The copy, in its own space, and the first vertex that takes the second colour.
  std::shared_ptr<Mesh> mesh;
  int secondColorFrom = std::numeric_limits<int>::max();
  // A cheaper stand-in drawn at the quality levels that ask for simple meshes; none: the mesh.
  std::shared_ptr<Mesh> simpleMesh;
  int simpleSecondColorFrom = std::numeric_limits<int>::max();
  // Drawn with the first submesh of the mesh only.
  std::shared_ptr<Material> material;
  std::vector<Instance> instances;
};

}  // namespace engine
