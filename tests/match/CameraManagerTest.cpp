/*
 * Checks which virtual camera is live after each request to the camera manager, and which layers
 * the match's render camera draws. Build makes a scene with idle cameras and a manager that is
 * switched off; a test changes what it needs and then activates the object, which starts the
 * manager. The scene's name decides the start camera: Cam_1 in UIScene, ServiceCamera in GamePlay,
 * none in LuckyShot. From then on at most one camera may be active, at priority 10.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/Templates.h"
#include "engine/assets/Resources.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Layers.h"
#include "match/CameraManager.h"
#include "tests/support/TestRun.h"

namespace {

using engine::GameObject;

class CameraManagerTest : public testing_support::RunTest {
 protected:
  // A scene of the name with the named cameras and a switched-off manager, as in the editor.
  CameraManager* Build(const std::string& scene) {
    engine::SceneManager::CreateScene(scene);
    GameObject* go = GameObject::Create("CameraManager");
    // Switched off before the component is added, so the manager does not start until the camera
    // list is filled and the test activates the object.
    go->SetActive(false);
    auto* m = go->AddComponent<CameraManager>();
    for (const char* name : {"Cam_1", "Cam_2", "ServiceCamera", "NormalCamera", "KitchenCamera", "WinCamera"}) {
      GameObject* c = GameObject::Create(name);
      auto* v = c->AddComponent<engine::VirtualCamera>();
      v->Priority = 0;
      c->SetActive(false);
      m->cameras.push_back({name, v});
    }
    // A name without a camera. Asking for it must give the same error as an unknown name, and any
    // walk over the list has to allow for the null.
    m->cameras.push_back({"Broken", nullptr});
    return m;
  }
  // Lists each active camera as name and priority, such as "Cam_1@10". Two cameras left on at once
  // give two entries, so the comparison catches that as well as a wrong choice.
  std::vector<std::string> Live(CameraManager* m) {
    std::vector<std::string> out;
    for (auto& c : m->cameras)
      if (c.camera && c.camera->gameObject()->activeSelf()) {
        out.push_back(c.cameraName + "@" + std::to_string(c.camera->Priority));
      }
    return out;
  }
};

TEST_F(CameraManagerTest, SwitchTable) {
  struct Case {
    std::string scene;
    std::vector<std::string> requests;
    std::vector<std::string> live;  // active cameras with their priority
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  // A request that fails changes nothing: after "normalcamera" or "Broken" the ServiceCamera is
  // still live at 10. A chain of requests leaves only its last camera on. The warning about the
  // target comes in GamePlay alone, with or without requests.
  const std::vector<Case> cases = {
      {"UIScene", {}, {"Cam_1@10"}, {}, {}},
      {"UIScene", {"Cam_2"}, {"Cam_2@10"}, {}, {}},
      {"UIScene", {"Cam_2", "Cam_1"}, {"Cam_1@10"}, {}, {}},
      {"GamePlay", {}, {"ServiceCamera@10"}, {}, {"GameManager or player not found. Target transform not set."}},
      {"GamePlay", {"NormalCamera", "KitchenCamera", "NormalCamera", "WinCamera"}, {"WinCamera@10"}, {},
       {"GameManager or player not found. Target transform not set."}},
      {"GamePlay", {"normalcamera"}, {"ServiceCamera@10"}, {"Camera with name normalcamera not found or invalid!"},
       {"GameManager or player not found. Target transform not set."}},
      {"GamePlay", {"Broken"}, {"ServiceCamera@10"}, {"Camera with name Broken not found or invalid!"},
       {"GameManager or player not found. Target transform not set."}},
      {"LuckyShot", {}, {}, {}, {}},
      {"LuckyShot", {"Cam_2"}, {"Cam_2@10"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + " +" + std::to_string(c.requests.size()));
    // A fresh run per case; the log capture belongs to the run.
    delete log;
    engine::Run::Reset();
    log = new testing_support::LogCapture();
    CameraManager* m = Build(c.scene);
    m->gameObject()->SetActive(true);
    for (const auto& r : c.requests) m->SetActiveCamera(r);
    EXPECT_EQ(Live(m), c.live);
    for (const auto& e : c.errors) EXPECT_TRUE(log->Has(engine::LogType::Error, e)) << e;
    // The count is checked besides the texts, since looking for the expected messages alone would
    // let extra errors pass.
    EXPECT_EQ(log->Count(engine::LogType::Error), static_cast<int>(c.errors.size()));
    EXPECT_EQ(log->Count(engine::LogType::Warning), static_cast<int>(c.warnings.size()));
    for (const auto& w : c.warnings) EXPECT_TRUE(log->Has(engine::LogType::Warning, w)) << w;
    // No case creates a game manager or a player, so there is nothing to follow in any scene.
    EXPECT_EQ(m->targetTransform.get(), nullptr);
    // Every idle camera is at priority 0.
    for (auto& cfg : m->cameras) {
      if (cfg.camera && !cfg.camera->gameObject()->activeSelf()) {
        EXPECT_EQ(cfg.camera->Priority, 0) << cfg.cameraName;
      }
    }
  }
}

TEST_F(CameraManagerTest, ReselectRefreshAndSecondInitialisation) {
  CameraManager* m = Build("UIScene");
  m->gameObject()->SetActive(true);
  engine::VirtualCamera* cam1 = m->GetCurrentCamera();
  ASSERT_NE(cam1, nullptr);
  // The stamp grows when the camera is activated. It shows that the camera went off and on within
  // one call, which its active state before and after cannot.
  const auto before = cam1->activationStamp();
  m->SetActiveCamera("Cam_1");  // off and on again within the call
  EXPECT_GT(cam1->activationStamp(), before);
  EXPECT_EQ(m->GetCurrentCamera(), cam1);
  EXPECT_EQ(cam1->Priority, 10);
  EXPECT_TRUE(cam1->gameObject()->activeSelf());

  // Unlike choosing the camera again, a refresh takes effect in two parts: the camera goes off at
  // once and comes back in the next step.
  m->RefreshCurrentCamera();
  EXPECT_FALSE(cam1->gameObject()->activeSelf());
  Step();
  EXPECT_TRUE(cam1->gameObject()->activeSelf());

  // A repeated start only warns and leaves the current camera alone.
  m->InitializeCamera();
  EXPECT_TRUE(log->Has(engine::LogType::Warning, "CameraManager already initialized."));
  EXPECT_EQ(m->GetCurrentCamera(), cam1);
}

// A camera left live in the editor is demoted and forgotten before the start camera goes live.
TEST_F(CameraManagerTest, EditorSetCurrentCameraIsCleared) {
  CameraManager* m = Build("LuckyShot");
  engine::VirtualCamera* editorLive = m->cameras[1].camera;
  editorLive->Priority = 10;
  m->currentCamera = editorLive;
  // LuckyShot has no start camera, so nothing takes the place of the cleared one and the null
  // below shows the clearing itself.
  m->gameObject()->SetActive(true);
  EXPECT_EQ(editorLive->Priority, 0);
  EXPECT_EQ(m->GetCurrentCamera(), nullptr);
}

}  // namespace

namespace {

// The result panel's model and the character cards' models stand at the origin, on the court;
// the match's render camera must never draw the preview layers, and must draw everything else.
TEST_F(CameraManagerTest, TheMatchViewLeavesOutEveryPreviewLayer) {
  engine::SceneManager::CreateScene("GamePlay");
  GameObject* rig = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::templates::kMatchCameraRig));
  ASSERT_NE(rig, nullptr);
  auto* camera = rig->GetComponentInChildren<engine::Camera>(true);
  ASSERT_NE(camera, nullptr);
  // Bit n of the mask stands for layer n: the shift brings that bit to the lowest place and the
  // rest is masked off.
  auto sees = [&](int layer) { return ((camera->cullingMask >> layer) & 1u) != 0; };
  for (int n = 1; n <= content::layers::CharacterPreviewCount; ++n) {
    const int layer = engine::LayerMask::NameToLayer("Character_" + std::to_string(n));
    // A negative index would make the shift undefined, so a name that is not a layer ends the test
    // here.
    ASSERT_GE(layer, 0) << n;
    EXPECT_FALSE(sees(layer)) << "Character_" << n;
  }
  // Without this half, a mask that draws nothing at all would pass.
  for (int layer : {0, content::layers::Court, content::layers::Ground, content::layers::Wall, content::layers::Ball,
                    content::layers::Character, content::layers::Zone})
    EXPECT_TRUE(sees(layer)) << layer;
}

}  // namespace
