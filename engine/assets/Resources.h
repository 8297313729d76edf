#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

using Json = nlohmann::ordered_json;

// An object template (a prefab): a builder that makes one object tree.
class Template {
 public:
  using Builder = std::function<GameObject*()>;
  Template(std::string path, Builder builder) : path_(std::move(path)), builder_(std::move(builder)) {}
  const std::string& path() const { return path_; }
  const Builder& builder() const { return builder_; }

 private:
  std::string path_;
  Builder builder_;
};

// Makes a copy of the template; its objects wake and enable once the whole tree exists.
// Under a parent the template's local placement is kept; without one it goes to the active scene.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent = nullptr);

// Assets by path (case-sensitive, no extension). Each path gives the same instance for the whole
// run. A type with `static std::shared_ptr<T> FromJson(const Json&)` loads from
// <assets>/<path>.json; anything else must be registered in code.
class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    if (auto cached = Cached(path, typeid(T))) return std::static_pointer_cast<T>(cached);
    std::shared_ptr<T> made;
    if (auto factory = Factory(path, typeid(T))) {
      made = std::static_pointer_cast<T>(factory());
    } else if constexpr (requires(const Json& j) { T::FromJson(j); }) {
      if (auto json = ReadAssetJson(path)) made = T::FromJson(*json);
    }
    if (made) Store(path, typeid(T), made);
    return made;
  }
  // Every registered asset of the type under folder, in registration order.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& path : RegisteredPaths(folder, typeid(T)))
      if (auto a = Load<T>(path)) out.push_back(a);
    return out;
  }

  template <class T>
  static void Register(const std::string& path, std::function<std::shared_ptr<T>()> make) {
    RegisterFactory(path, typeid(T), [make = std::move(make)]() -> std::shared_ptr<void> { return make(); });
  }
  static void RegisterTemplate(const std::string& path, Template::Builder builder);

  static std::string assetsRoot();
  static void SetAssetsRoot(const std::string& root);
  // Reads <assets>/<path>.json; logs why and gives nothing when it is missing or broken.
  static std::optional<Json> ReadAssetJson(const std::string& path);
  static bool AssetFileExists(const std::string& path);
  // Forgets every loaded instance (the start of a run).
  static void ClearCache();
  // Forgets every registered asset and template as well, so that a new set can be registered
  // (a test starts from the project's own, whatever the test before it registered).
  static void ClearRegistrations();

 private:
  using Make = std::function<std::shared_ptr<void>()>;
  static std::shared_ptr<void> Cached(const std::string& path, std::type_index type);
  static void Store(const std::string& path, std::type_index type, std::shared_ptr<void> asset);
  static Make Factory(const std::string& path, std::type_index type);
  static void RegisterFactory(const std::string& path, std::type_index type, Make make);
  static std::vector<std::string> RegisteredPaths(const std::string& folder, std::type_index type);
};

}  // namespace engine
