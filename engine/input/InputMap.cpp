/*
 * Holds the bindings in file-wide vectors that Set replaces whole and a run reset empties. Both
 * step the version, which InputSystem compares before it uses the value pointers it keeps for each
 * axis binding.
 */
#include "engine/input/InputMap.h"

#include "engine/core/Run.h"

namespace engine {

namespace {
std::vector<AxisBinding> g_axes;
std::vector<ButtonBinding> g_buttons;
std::uint64_t g_version = 1;
const bool g_reset = Run::OnReset([] {
  g_axes.clear();
  g_buttons.clear();
  ++g_version;
});
}  // namespace

void InputMap::Set(std::vector<AxisBinding> axes, std::vector<ButtonBinding> buttons) {
  g_axes = std::move(axes);
  g_buttons = std::move(buttons);
  ++g_version;
}
const std::vector<AxisBinding>& InputMap::axes() { return g_axes; }
const std::vector<ButtonBinding>& InputMap::buttons() { return g_buttons; }
std::uint64_t InputMap::version() { return g_version; }

}  // namespace engine
