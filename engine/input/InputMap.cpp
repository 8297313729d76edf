#include "engine/input/InputMap.h"

#include "engine/core/Run.h"

namespace engine {

namespace {
std::vector<AxisBinding> g_axes;
std::vector<ButtonBinding> g_buttons;
const bool g_reset = Run::OnReset([] {
  g_axes.clear();
  g_buttons.clear();
});
}  // namespace

void InputMap::Set(std::vector<AxisBinding> axes, std::vector<ButtonBinding> buttons) {
  g_axes = std::move(axes);
  g_buttons = std::move(buttons);
}
const std::vector<AxisBinding>& InputMap::axes() { return g_axes; }
const std::vector<ButtonBinding>& InputMap::buttons() { return g_buttons; }

}  // namespace engine
