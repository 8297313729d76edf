#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Volume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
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

// The round and square solids only ever show their outside, so their back faces are not drawn:
// each looks the same from outside as when every face is drawn (also placed mirrored), and from
// inside a closed box nothing of it shows.
TEST_F(OffscreenRenderTest, ClosedSolidsDrawOnlyTheirOutside) {
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  const Color sky = engine::Rgb(0x336699);
  cam->backgroundColor = sky;
  // Seen at a slant, so the sides show too.
  cam->transform()->set_position({3, 6, -4});
  cam->transform()->set_rotation(engine::math::LookRotation(Vector3(-3, -6, 4)));
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<engine::Light>();
  sun->transform()->set_rotation(engine::math::Euler(50, 30, 0));
  struct Case {
    const char* name;
    std::shared_ptr<engine::Mesh> mesh;
    Vector3 scale;
  };
  const std::vector<Case> cases{
      {"box", engine::Mesh::Box({2, 2, 2}), Vector3(1)},
      {"mirrored_box", engine::Mesh::Box({2, 1, 3}), Vector3(-1, 1, 1)},
      {"sphere", engine::Mesh::Sphere(1.2f), Vector3(1)},
      {"capsule", engine::Mesh::Capsule(0.6f, 2.5f), Vector3(1)},
      {"cylinder", engine::Mesh::Cylinder(0.8f, 2.f), Vector3(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.mesh->closed);
    GameObject* solid = Shape(c.name, c.mesh, Color(0.9f, 0.5f, 0.2f, 1), {0, 0, 0});
    solid->transform()->set_localRotation(engine::math::Euler(0, 25, 0));
    solid->transform()->set_localScale(c.scale);
    auto closed = Capture(std::string("render_closed_") + c.name);
    c.mesh->closed = false;
    auto open = Capture(std::string("render_open_") + c.name);
    c.mesh->closed = true;
    ASSERT_NE(open, nullptr);
    ASSERT_NE(closed, nullptr);
    int differing = 0, onSolid = 0;
    for (int y = 0; y < kHeight; y += 4)
      for (int x = 0; x < kWidth; x += 4) {
        const Color p = open->GetPixel(x, y);
        if (ColorDistance(p, closed->GetPixel(x, y)) > 3) ++differing;
        if (ColorDistance(p, sky) > 30) ++onSolid;
      }
    EXPECT_GT(onSolid, 500) << "the solid does not show";
    EXPECT_EQ(differing, 0);
    solid->SetActive(false);
  }

  // From inside, the walls of a closed box are its back faces.
  auto box = engine::Mesh::Box({40, 40, 40});
  Shape("Room", box, Color(0.9f, 0.5f, 0.2f, 1), {0, 0, 0});
  auto inside = Capture("render_closed_box_inside");
  ASSERT_NE(inside, nullptr);
  EXPECT_LT(ColorDistance(inside->GetPixel(kWidth / 2, kHeight / 2), sky), 6);
  box->closed = false;
  auto insideOpen = Capture("render_open_box_inside");
  ASSERT_NE(insideOpen, nullptr);
  EXPECT_GT(ColorDistance(insideOpen->GetPixel(kWidth / 2, kHeight / 2), sky), 30);
}

// A hidden window kept only for screenshots draws just the frames a screenshot waits for, and
// that frame still holds the whole picture.
TEST_F(OffscreenRenderTest, DrawsOnlyScreenshotFramesWhenAsked) {
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  cam->backgroundColor = engine::Rgb(0x336699);
  Shape("Block", engine::Mesh::Box({1, 1, 1}), engine::colors::Red, {0, 2, 0}, engine::ShaderKind::Unlit);
  renderer->SetDrawOnlyForScreenshots(true);
  EXPECT_FALSE(renderer->drawsThisFrame());
  renderer->RequestScreenshot((std::filesystem::current_path() / "unused.png").string());
  EXPECT_TRUE(renderer->drawsThisFrame());
  Step(1);
  EXPECT_FALSE(renderer->drawsThisFrame());
  auto shot = Capture("render_on_demand");
  renderer->SetDrawOnlyForScreenshots(false);
  ASSERT_NE(shot, nullptr);
  const Vector3 centre = cam->WorldToScreenPoint({0, 2.5f, 0});
  EXPECT_LT(ColorDistance(shot->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), engine::colors::Red), 6);
  EXPECT_TRUE(renderer->drawsThisFrame());
}

// A held picture: frames run on but none is drawn or shown until the release (or the time
// limit), and the frame of the release itself is not shown yet.
TEST_F(OffscreenRenderTest, AHeldPictureShowsNoFrameUntilReleased) {
  engine::SceneManager::CreateScene("Test");
  LookDown(10.f);
  Step(1);
  const long long shown = renderer->framesDrawn();
  renderer->HoldPresentation(30.0);
  EXPECT_FALSE(renderer->drawsThisFrame());
  Step(3);
  EXPECT_EQ(renderer->framesDrawn(), shown);
  renderer->ReleasePresentation();
  Step(1);
  EXPECT_EQ(renderer->framesDrawn(), shown) << "the release's own frame stays held";
  Step(1);
  EXPECT_EQ(renderer->framesDrawn(), shown + 1);
  EXPECT_FALSE(renderer->presentationHeld());
  // The limit lets go by itself.
  renderer->HoldPresentation(0.0);
  Step(1);
  EXPECT_EQ(renderer->framesDrawn(), shown + 2);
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

// A software renderer samples textures without anisotropic filtering at every level: its
// filtering at a slant could take seconds of one frame.
TEST_F(OffscreenRenderTest, ASoftwareRendererFiltersNoTextureAnisotropically) {
  ASSERT_TRUE(renderer->isSoftwareRenderer());
  engine::SceneManager::CreateScene("Test");
  LookDown(10.f);
  auto picture = std::make_shared<engine::Texture2D>(64, 64);
  picture->Fill(engine::colors::Green);
  picture->Apply();
  Shape("Board", engine::Mesh::Plane({4, 4}), engine::colors::White, {0, 0, 0}, engine::ShaderKind::Unlit)
      ->GetComponent<engine::MeshRenderer>()
      ->sharedMaterial()
      ->set_mainTexture(picture);
  for (int level : {0, 3}) {
    engine::QualitySettings::SetQualityLevel(level);
    ASSERT_NE(Capture(fmt::format("render_no_anisotropy_{}", level)), nullptr);
    glBindTexture(GL_TEXTURE_2D, renderer->TextureHandle(picture.get()));
    GLfloat amount = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &amount);
    EXPECT_EQ(amount, 1.f) << "level " << level;
  }
}

// Copies of one mesh show where each is placed, in its own two colours (the first part of the
// mesh in one, the rest in the other), also when the parent moves; a level asking for simple
// meshes draws the stand-in instead.
TEST_F(OffscreenRenderTest, MeshCopiesDrawAtTheirPlacesInTheirColours) {
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  // A figure of two blocks: the left one takes the first colour, the right one the second.
  auto figure = std::make_shared<engine::Mesh>();
  figure->Append(*engine::Mesh::Box({0.8f, 0.8f, 0.8f}), glm::translate(glm::mat4(1), {-0.5f, 0, 0}), 0);
  const int second = static_cast<int>(figure->vertices.size());
  figure->Append(*engine::Mesh::Box({0.8f, 0.8f, 0.8f}), glm::translate(glm::mat4(1), {0.5f, 0, 0}), 0);
  GameObject* go = GameObject::Create("Copies");
  go->transform()->set_position({0, 0, 1});
  const Color blue(0, 0, 1, 1), yellow(1, 1, 0, 1);
  auto* copies = go->AddComponent<engine::MeshInstances>();
  copies->mesh = figure;
  copies->secondColorFrom = second;
  copies->simpleMesh = engine::Mesh::Box({2.5f, 0.5f, 0.5f});
  copies->material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, engine::colors::White);
  copies->instances.push_back({glm::translate(glm::mat4(1), {-2, 0, 0}), engine::colors::Red, blue});
  copies->instances.push_back({glm::translate(glm::mat4(1), {2, 0, 0}), engine::colors::Green, yellow});
  engine::QualitySettings::SetQualityLevel(3);

  auto shot = Capture("render_mesh_copies");
  ASSERT_NE(shot, nullptr);
  auto at = [&](const std::shared_ptr<engine::Texture2D>& s, const Vector3& p) {
    const Vector3 px = cam->WorldToScreenPoint(p);
    return s->GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
  };
  EXPECT_LT(ColorDistance(at(shot, {-2.5f, 0.4f, 1}), engine::colors::Red), 10);
  EXPECT_LT(ColorDistance(at(shot, {-1.5f, 0.4f, 1}), blue), 10);
  EXPECT_LT(ColorDistance(at(shot, {1.5f, 0.4f, 1}), engine::colors::Green), 10);
  EXPECT_LT(ColorDistance(at(shot, {2.5f, 0.4f, 1}), yellow), 10);
  EXPECT_LT(ColorDistance(at(shot, {0, 0.4f, 1}), engine::colors::Black), 10);

  engine::QualitySettings::SetQualityLevel(0);
  go->transform()->set_position({0, 0, -1});
  auto simple = Capture("render_mesh_copies_simple");
  ASSERT_NE(simple, nullptr);
  // One long block in the first colour, centred on each copy, where the figure had a gap.
  EXPECT_LT(ColorDistance(at(simple, {-2, 0.25f, -1}), engine::colors::Red), 10);
  EXPECT_LT(ColorDistance(at(simple, {2, 0.25f, -1}), engine::colors::Green), 10);
  EXPECT_LT(ColorDistance(at(simple, {2, 0.25f, 1}), engine::colors::Black), 10);
}

// A mesh left to be made when a level first draws it in full: the lowest level draws the
// stand-in and never makes it; a higher level makes it once and draws it from then on.
TEST_F(OffscreenRenderTest, ADeferredMeshIsMadeWhenAFullLevelFirstDrawsIt) {
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  auto standIn = engine::Mesh::Box({1, 1, 1});
  GameObject* go = Shape("Stand", standIn, engine::colors::Red, {0, 0, 0}, engine::ShaderKind::Unlit);
  auto* filter = go->GetComponent<engine::MeshFilter>();
  filter->simpleMesh = standIn;
  int made = 0;
  filter->deferredMesh = [&made] {
    ++made;
    return engine::Mesh::Box({4, 1, 1});
  };
  const Vector3 end = cam->WorldToScreenPoint({1.6f, 0.5f, 0});
  auto atEnd = [&](const std::shared_ptr<engine::Texture2D>& s) { return s->GetPixel(static_cast<int>(end.x), static_cast<int>(end.y)); };

  engine::QualitySettings::SetQualityLevel(0);
  auto low = Capture("render_deferred_low");
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(made, 0);
  EXPECT_LT(ColorDistance(atEnd(low), engine::colors::Black), 10) << "the stand-in is a 1 m block";
  for (int frame = 0; frame < 2; ++frame) {
    engine::QualitySettings::SetQualityLevel(3);
    auto high = Capture(fmt::format("render_deferred_high_{}", frame));
    ASSERT_NE(high, nullptr);
    EXPECT_LT(ColorDistance(atEnd(high), engine::colors::Red), 10) << "the full mesh is 4 m long";
  }
  EXPECT_EQ(made, 1);
  EXPECT_NE(filter->mesh, standIn);
}

// A finished picture gives up its pixels once it is on the card, and still draws frame after
// frame, also after a level with shadows (whose programs come only then) and back; it can no
// longer be changed. A picture still readable keeps its pixels.
TEST_F(OffscreenRenderTest, AFinishedPictureDrawsFromTheCardAlone) {
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  auto picture = std::make_shared<engine::Texture2D>(8, 8);
  picture->Fill(engine::colors::Green);
  picture->Apply(true);
  auto kept = std::make_shared<engine::Texture2D>(8, 8);
  kept->Fill(Color(0, 0, 1, 1));
  // Painted at its first draw, and only then; one never shown is never painted.
  int paintings = 0;
  auto paintRed = [&paintings](engine::Texture2D& t) {
    ++paintings;
    t.Fill(engine::colors::Red);
  };
  auto painted = engine::Texture2D::Painted(8, 8, paintRed, true);
  auto neverShown = engine::Texture2D::Painted(8, 8, paintRed, true);
  EXPECT_FALSE(painted->painted());
  auto board = [](const char* name, const std::shared_ptr<engine::Texture2D>& t, const Vector3& at) {
    GameObject* go = Shape(name, engine::Mesh::Box({1.5f, 0.2f, 1.5f}), engine::colors::White, at, engine::ShaderKind::Unlit);
    go->GetComponent<engine::MeshRenderer>()->sharedMaterial()->set_mainTexture(t);
  };
  board("Finished", picture, {-1.5f, 0, 0});
  board("Kept", kept, {1.5f, 0, 0});
  board("Painted", painted, {0, 0, 1.8f});
  auto at = [&](const std::shared_ptr<engine::Texture2D>& s, const Vector3& p) {
    const Vector3 px = cam->WorldToScreenPoint(p);
    return s->GetPixel(static_cast<int>(px.x), static_cast<int>(px.y));
  };
  for (int level : {0, 3, 0}) {
    engine::QualitySettings::SetQualityLevel(level);
    auto shot = Capture(fmt::format("render_finished_picture_{}", level));
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(ColorDistance(at(shot, {-1.5f, 0.1f, 0}), engine::colors::Green), 10) << "level " << level;
    EXPECT_LT(ColorDistance(at(shot, {1.5f, 0.1f, 0}), Color(0, 0, 1, 1)), 10) << "level " << level;
    EXPECT_LT(ColorDistance(at(shot, {0, 0.1f, 1.8f}), engine::colors::Red), 10) << "level " << level;
  }
  EXPECT_EQ(paintings, 1);
  EXPECT_TRUE(painted->painted());
  EXPECT_TRUE(painted->pixels().empty());
  EXPECT_FALSE(neverShown->painted());
  EXPECT_FALSE(neverShown->isReadable());
  // A read paints it, as its first draw would.
  EXPECT_EQ(neverShown->GetPixel(2, 2), engine::colors::Red);
  EXPECT_EQ(paintings, 2);
  EXPECT_TRUE(picture->pixels().empty());
  EXPECT_FALSE(picture->isReadable());
  EXPECT_EQ(picture->GetPixel(1, 1), engine::colors::Clear);
  picture->SetPixel(1, 1, engine::colors::Red);
  EXPECT_EQ(picture->GetPixel(1, 1), engine::colors::Clear);
  EXPECT_EQ(kept->pixels().size(), 8u * 8u * 4u);
  EXPECT_LT(ColorDistance(kept->GetPixel(1, 1), Color(0, 0, 1, 1)), 2);
}

// A visible window warms the renderer up over its first frames (drawing each kind of surface
// once off the picture); none of that shows in the frames themselves, with or without shadows.
TEST_F(OffscreenRenderTest, TheWarmUpOfAVisibleWindowLeavesNoMarkOnItsFrames) {
  renderer->Close();
  engine::WindowOptions visible;
  visible.width = kWidth;
  visible.height = kHeight;
  visible.vsync = false;
  ASSERT_TRUE(renderer->Open(visible));
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  cam->backgroundColor = engine::colors::Green;
  Shape("Block", engine::Mesh::Box({1, 1, 1}), engine::colors::Red, {0, 2, 0}, engine::ShaderKind::Unlit);
  // The top level's warm-up (with the shadow pass) takes a little over 20 frames.
  for (auto [level, frames] : {std::pair{3, 24}, std::pair{0, 4}}) {
    engine::QualitySettings::SetQualityLevel(level);
    for (int frame = 0; frame < frames; ++frame) {
      auto shot = Capture("render_warm_up");
      ASSERT_NE(shot, nullptr);
      const Vector3 centre = cam->WorldToScreenPoint({0, 2.5f, 0});
      EXPECT_LT(ColorDistance(shot->GetPixel(4, 4), engine::colors::Green), 6) << "level " << level << " frame " << frame;
      EXPECT_LT(ColorDistance(shot->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), engine::colors::Red), 6);
    }
  }
}

// A second camera draws only its layer into a texture; the main camera leaves that layer out;
// a UI image shows the texture over the main picture.
TEST_F(OffscreenRenderTest, RenderTextureCameraAndCullingMask) {
  engine::SceneManager::CreateScene("Test");
  constexpr int kPreviewLayer = 16;
  engine::Camera* main = LookDown(10.f);
  main->cullingMask = ~engine::LayerMask::Bit(kPreviewLayer);
  GameObject* figure = Shape("Figure", engine::Mesh::Box({2, 2, 2}), engine::colors::Green, {0, 0, 0}, engine::ShaderKind::Unlit);
  figure->SetLayerRecursively(kPreviewLayer);

  GameObject* previewObject = GameObject::Create("RenderCamera_0");
  auto* preview = previewObject->AddComponent<engine::Camera>();
  preview->targetTexture = std::make_shared<engine::RenderTexture>(256, 256, 16);
  preview->cullingMask = engine::LayerMask::Bit(kPreviewLayer);
  preview->backgroundColor = engine::colors::Clear;
  preview->fieldOfView = 35.f;
  previewObject->transform()->set_position({0, 0, -6});

  GameObject* canvas = GameObject::Create("Canvas");
  engine::RectTransform::Of(canvas);
  canvas->AddComponent<engine::Canvas>();
  GameObject* frame = GameObject::Create("Preview", canvas->transform());
  engine::RectTransform::Of(frame)->Place({0, 0}, {0, 0}, {0, 0}, {400, 400});
  frame->AddComponent<engine::RawImage>()->texture = preview->targetTexture;

  auto shot = Capture("render_texture_preview");
  ASSERT_NE(shot, nullptr);
  // The main view shows no figure at the centre; the preview in the corner shows it.
  EXPECT_LT(ColorDistance(shot->GetPixel(kWidth / 2, kHeight / 2), engine::colors::Black), 6);
  const int corner = static_cast<int>(200.f * kHeight / 1080.f);
  EXPECT_LT(ColorDistance(shot->GetPixel(corner, corner), engine::colors::Green), 6);
}

// Depth of field blurs the 3D picture away from the focus when switched on, and only then.
TEST_F(OffscreenRenderTest, DepthOfFieldBlursWhenActive) {
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  Shape("Block", engine::Mesh::Box({2, 2, 2}), engine::colors::White, {0, 0, 0}, engine::ShaderKind::Unlit);
  auto profile = std::make_shared<engine::VolumeProfile>();
  profile->depthOfField = std::make_shared<engine::DepthOfField>();
  profile->depthOfField->focusDistance = 1.f;
  profile->depthOfField->focusRange = 1.f;
  profile->depthOfField->maxBlur = 12.f;
  GameObject::Create("Volume")->AddComponent<engine::Volume>(profile);
  const Vector3 edge = cam->WorldToScreenPoint({1, 1, 0});
  const int ex = static_cast<int>(edge.x) + 3, ey = static_cast<int>(edge.y);
  auto sharp = Capture("render_dof_off");
  ASSERT_NE(sharp, nullptr);
  EXPECT_LT(sharp->GetPixel(ex, ey).r, 0.05f);
  profile->depthOfField->active = true;
  auto blurred = Capture("render_dof_on");
  ASSERT_NE(blurred, nullptr);
  EXPECT_GT(blurred->GetPixel(ex, ey).r, 0.1f) << "light bleeds past the block's edge";
}

// A popup's full-screen black backdrop dims the 3D picture and the UI under it, and nothing over
// it; laid over the picture at the picture's own resolution, it shows as it does drawn by the UI
// over the window (a backdrop with a trace of red is drawn that way), at full and reduced scale.
TEST_F(OffscreenRenderTest, AFullScreenBackdropDimsThePictureAndTheUiUnderIt) {
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  const Color ground(0.9f, 0.6f, 0.3f, 1);
  cam->backgroundColor = ground;
  auto canvas = [](const char* name, int order) {
    GameObject* go = GameObject::Create(name);
    engine::RectTransform::Of(go);
    go->AddComponent<engine::Canvas>()->sortingOrder = order;
    return go;
  };
  auto panel = [](GameObject* parent, const engine::Vector2& anchor, const Color& c) {
    GameObject* go = GameObject::Create("Panel", parent->transform());
    engine::RectTransform::Of(go)->Place(anchor, anchor, {0, 0}, {200, 200});
    go->AddComponent<engine::Image>()->color = c;
  };
  panel(canvas("Hud", 0), {0, 1}, engine::colors::White);  // top left
  GameObject* popup = canvas("Popup", 20);
  GameObject* backdrop = GameObject::Create("Backdrop", popup->transform());
  engine::RectTransform::Of(backdrop)->Stretch();
  auto* veil = backdrop->AddComponent<engine::Image>();
  panel(popup, {0.5f, 0.5f}, engine::colors::White);
  Step();  // the UI meets the renderer at its first frame
  for (float scale : {1.f, 0.4f}) {
    engine::QualitySettings::SetQualityLevel(0);
    engine::QualitySettings::SetRenderScale(scale);
    veil->color = Color(0, 0, 0, 0.55f);
    auto folded = Capture(fmt::format("render_backdrop_folded_{}", scale));
    veil->color = Color(0.002f, 0, 0, 0.55f);
    auto drawn = Capture(fmt::format("render_backdrop_drawn_{}", scale));
    ASSERT_NE(folded, nullptr);
    ASSERT_NE(drawn, nullptr);
    const struct {
      const char* what;
      int x, y;
      Color seen;
    } spots[] = {
        {"the 3D picture", 400, 200, ground * 0.45f},
        {"the HUD under the backdrop", 60, kHeight - 60, engine::colors::White * 0.45f},
        {"the popup over it", kWidth / 2, kHeight / 2, engine::colors::White},
    };
    for (const auto& s : spots) {
      const Color f = folded->GetPixel(s.x, s.y), d = drawn->GetPixel(s.x, s.y);
      EXPECT_LT(ColorDistance(f, Color(s.seen.r, s.seen.g, s.seen.b, 1)), 8) << s.what << " at scale " << scale;
      EXPECT_LT(ColorDistance(f, d), 5) << s.what << " at scale " << scale;
    }
  }
}

// The window's mouse events reach the UI (also offscreen, where the window never has focus), and
// closing the window asks for the orderly quit.
TEST_F(OffscreenRenderTest, WindowEventsReachTheUiAndCloseQuits) {
  engine::SceneManager::CreateScene("Test");
  GameObject* canvas = GameObject::Create("Canvas");
  engine::RectTransform::Of(canvas);
  canvas->AddComponent<engine::Canvas>();
  GameObject* b = GameObject::Create("Button", canvas->transform());
  engine::RectTransform::Of(b)->Place({0, 1}, {0, 1}, {0, 0}, {300, 300});  // top-left corner
  b->AddComponent<engine::Image>();
  int clicks = 0;
  b->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  Step();
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;  // window points from the top-left
    e.button.y = 40;
    SDL_PushEvent(&e);
    Step();
  }
  EXPECT_EQ(clicks, 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Step();
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

// A line and a trail show as camera-facing strips in their colours; a particle burst throws its
// particles out, lets them fall and ends.
TEST_F(OffscreenRenderTest, LinesTrailsAndParticles) {
  engine::QualitySettings::SetQualityLevel(1);  // many frames: keep them cheap
  engine::SceneManager::CreateScene("Test");
  engine::Camera* cam = LookDown(10.f);
  GameObject* lineObject = GameObject::Create("Line");
  auto* line = lineObject->AddComponent<engine::LineRenderer>();
  line->positions = {{-3, 0, 1}, {3, 0, 1}};
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = line->endColor = engine::colors::Red;
  GameObject* mover = GameObject::Create("Mover");
  auto* trail = mover->AddComponent<engine::TrailRenderer>();
  trail->startColor = trail->endColor = engine::colors::Green;
  trail->startWidth = trail->endWidth = 0.3f;
  trail->time = 5.f;
  for (int i = 0; i <= 10; ++i) {
    mover->transform()->set_position({-3.f + 0.6f * static_cast<float>(i), 0, -1});
    Step();
  }
  auto shot = Capture("render_line_trail");
  ASSERT_NE(shot, nullptr);
  const Vector3 onLine = cam->WorldToScreenPoint({0, 0, 1});
  const Vector3 onTrail = cam->WorldToScreenPoint({0, 0, -1});
  EXPECT_LT(ColorDistance(shot->GetPixel(static_cast<int>(onLine.x), static_cast<int>(onLine.y)), engine::colors::Red), 10);
  EXPECT_LT(ColorDistance(shot->GetPixel(static_cast<int>(onTrail.x), static_cast<int>(onTrail.y)), engine::colors::Green), 10);
  trail->Clear();
  EXPECT_TRUE(trail->points().empty());

  GameObject* sparks = GameObject::Create("Sparks");
  auto* ps = sparks->AddComponent<engine::ParticleSystem>();
  ps->burstCount = 30;
  ps->lifetime = 0.5f;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particles().size(), 30u);
  Step(8);
  for (const auto& p : ps->particles()) EXPECT_GT(engine::math::Magnitude(p.position), 0.f);
  Step(30);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->particles().empty());
}

}  // namespace
