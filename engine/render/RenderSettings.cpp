/*
 * Keeps the ambient colour in one global, which the setter replaces and the registered reset
 * returns to its default.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Run.h"

namespace engine {

namespace {
constexpr Color kDefaultAmbient{0.42f, 0.45f, 0.5f, 1};
Color g_ambient = kDefaultAmbient;
const bool g_reset = Run::OnReset([] { g_ambient = kDefaultAmbient; });
}  // namespace

Color RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::set_ambientLight(const Color& c) { g_ambient = c; }

}  // namespace engine
