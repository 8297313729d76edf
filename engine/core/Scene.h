#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

// A loaded scene: owns its objects in creation order.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& name() const { return name_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  bool isPersistent() const { return persistent_; }

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  bool persistent_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

enum class LoadSceneMode { Single, Additive };

// The progress of a scene load that finishes at a later frame's end.
class AsyncOperation {
 public:
  bool isDone = false;
  float progress = 0.f;
  Event<> completed;
};

// Scenes by name. Loads asked for during a frame are applied at its end, in request order;
// an asynchronous load finishes one frame later, after any direct load of its own frame.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  // The builder creates the scene's objects as an editor's scene file would.
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // Forgets every registered scene, so that a new set can be registered.
  static void ClearRegistrations();
  // Every registered scene's name, in name order.
  static std::vector<std::string> RegisteredNames();

  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Additive);
  // Loads at once, outside the frame (start-up and tests).
  static void LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  static Scene* GetActiveScene();
  static Scene* GetSceneByName(const std::string& name);
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  // An empty scene made at once and made active (tests build objects into it).
  static Scene* CreateScene(const std::string& name);

  // Frame loop only.
  static void ApplyPendingLoads();
  static bool hasPendingLoads();
};

// Makes a root object survive every single scene load.
void DontDestroyOnLoad(GameObject* go);
// Destroys the object (or component) at the end of this frame, or after delay seconds of game time.
void Destroy(class Object* obj, float delay = 0.f);
void DestroyImmediate(class Object* obj);

}  // namespace engine
