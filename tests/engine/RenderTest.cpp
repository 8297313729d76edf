#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Volume.h"
#include "tests/support/RenderTest.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using testing_support::ColorDistance;

GameObject* Shape(const std::string& name, std::shared_ptr<engine::Mesh> mesh, const Color& c, const Vector3& at,
                  engine::ShaderKind shader = engine::ShaderKind::Lit) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<engine::MeshFilter>(std::move(mesh));
  go->AddComponent<engine::MeshRenderer>(std::vector{std::make_shared<engine::Material>(shader, c)});
  go->transform()->set_position(at);
  return go;
}

class OffscreenRenderTest : public testing_support::RenderTest {
 protected:
  engine::Camera* LookDown(float height) {
    GameObject* go = GameObject::Create("Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->backgroundColor = Color(0, 0, 0, 1);
    go->transform()->set_position({0, height, 0});
    go->transform()->set_rotation(engine::math::Euler(90, 0, 0));
    return cam;
  }
};

// An unlit red block shows in its own colour, the clear colour shows around the floor, and the
// lit floor is darker where the block shades it from the sun.
TEST_F(OffscreenRenderTest, DrawsMeshesShadowsAndClearColour) {
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  cam->backgroundColor = engine::Rgb(0x336699);
  Shape("Floor", engine::Mesh::Plane({6, 6}), Color(0.8f, 0.8f, 0.8f, 1), {0, 0, 0});
  Shape("Block", engine::Mesh::Box({1, 1, 1}), engine::colors::Red, {0, 2, 0}, engine::ShaderKind::Unlit);
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<engine::Light>();
  // Shining towards +x, 60 degrees down: the block's shadow falls about 1.2 m to its +x side.
  sun->transform()->set_rotation(engine::math::Euler(60, 90, 0));

  auto shot = Capture("render_box_and_floor");
  ASSERT_NE(shot, nullptr);
  const Vector3 centre = cam->WorldToScreenPoint({0, 2.5f, 0});
  EXPECT_LT(ColorDistance(shot->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), engine::colors::Red), 6);
  EXPECT_LT(ColorDistance(shot->GetPixel(4, 4), engine::Rgb(0x336699)), 6);
  const Vector3 shaded = cam->WorldToScreenPoint({1.3f, 0, 0});
  const Vector3 lit = cam->WorldToScreenPoint({-1.5f, 0, 0});
  const Color s = shot->GetPixel(static_cast<int>(shaded.x), static_cast<int>(shaded.y));
  const Color l = shot->GetPixel(static_cast<int>(lit.x), static_cast<int>(lit.y));
  EXPECT_LT(s.r + 0.1f, l.r) << "no shadow under the block";
}

// Quality levels are a table; indices outside it are refused with a warning.
TEST_F(OffscreenRenderTest, QualityLevelsChangeRenderSettings) {
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kInitialLevel);
  engine::QualitySettings::SetQualityLevel(0);
  EXPECT_EQ(engine::QualitySettings::current().shadowResolution, 0);
  EXPECT_LT(engine::QualitySettings::current().renderScale, 1.f);
  engine::QualitySettings::SetQualityLevel(9);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(log->Count(engine::LogType::Warning), 1);
  // Low quality still draws.
  engine::SceneManager::CreateScene("Test");
  LookDown(10.f)->backgroundColor = engine::colors::Green;
  auto shot = Capture("render_low_quality");
  ASSERT_NE(shot, nullptr);
  EXPECT_LT(ColorDistance(shot->GetPixel(kWidth / 2, kHeight / 2), engine::colors::Green), 6);
}

}  // namespace
