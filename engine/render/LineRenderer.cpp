/*
 * Overwrites one point in place; the list never grows here, so set_positionCount comes first.
 */
#include "engine/render/LineRenderer.h"

namespace engine {

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

}  // namespace engine
