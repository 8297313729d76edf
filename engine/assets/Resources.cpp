/*
 * Builds object trees from templates and keeps the tables behind asset loading. Load asks Cached
 * first, then Factory, then ReadAssetJson for types that can be made from JSON, and puts a
 * successful result into the cache with Store. The tables live in one shared store: a run reset
 * empties the cache and the list of reported assets but keeps registrations, so the next run makes
 * fresh instances from the same factories.
 */
#include "engine/assets/Resources.h"

#include <fmt/format.h>

#include <filesystem>
#include <set>
#include <cerrno>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/SafeFile.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The type is part of the key, so one path can hold assets of different types, and the cast from
// void in Load gets back the type that was stored.
struct Key {
  std::string path;
  std::type_index type;
  bool operator<(const Key& o) const { return path != o.path ? path < o.path : type < o.type; }
};
struct Store_ {
  std::map<Key, std::shared_ptr<void>> cache;
  std::map<Key, std::function<std::shared_ptr<void>()>> factories;
  // Registration order, which the sorted factories map cannot give; RegisteredPaths walks it.
  std::vector<Key> order;
  std::string root;
  std::set<std::string> told;
};
Store_& S() {
  static Store_ s;
  return s;
}
const bool g_reset = Run::OnReset([] {
  S().cache.clear();
  S().told.clear();
});

// Data assets are a few kilobytes; a file near this size is not one of ours.
constexpr std::size_t kMaxAssetBytes = 4 << 20;

// A bad asset is told once a run, however often the game asks for it.
void LogOnce(const std::string& path, const std::string& line) {
  // The path alone is the key, so a second, different error for the same path stays silent until
  // the next reset.
  if (S().told.insert(path).second) Log::Error(line);
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent) {
  World& w = World::Get();
  // The build bracket stays open through parenting, so the tree is already in place when EndBuild
  // runs.
  w.BeginBuild(parent ? parent->gameObject()->scene() : w.TargetSceneForNewObjects());
  GameObject* root = nullptr;
  SafeCall(nullptr, "Instantiate", [&] { root = t.builder() ? t.builder()() : nullptr; });
  if (root && parent) root->transform()->SetParent(parent, false);
  w.EndBuild();
  if (!root) Log::Error(fmt::format("The template '{}' made no object.", t.path()));
  return root;
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  World& w = World::Get();
  w.BeginBuild(parent ? parent->gameObject()->scene() : w.TargetSceneForNewObjects());
  GameObject* root = nullptr;
  SafeCall(nullptr, "Instantiate", [&] { root = t.builder() ? t.builder()() : nullptr; });
  if (root) {
    if (parent) root->transform()->SetParent(parent, false);
    // Placed after SetParent so that parenting cannot alter the requested placement, and before
    // EndBuild so that the objects wake where they belong.
    root->transform()->SetPositionAndRotation(position, rotation);
  }
  w.EndBuild();
  if (!root) Log::Error(fmt::format("The template '{}' made no object.", t.path()));
  return root;
}

GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent) {
  if (!t) {
    Log::Error("The Object you want to instantiate is null.");
    return nullptr;
  }
  return Instantiate(*t, parent);
}

void Resources::RegisterTemplate(const std::string& path, Template::Builder builder) {
  Register<Template>(path, [path, builder] { return std::make_shared<Template>(path, builder); });
}

std::string Resources::assetsRoot() {
  // The root is looked up once and kept. An environment value that is set but empty falls through
  // to the built-in folder, and setting the root to an empty string makes the next call look it up
  // again.
  if (S().root.empty()) {
    if (const char* env = std::getenv("ENGINE_ASSETS_DIR"); env && *env)
      S().root = env;
    else
      S().root = ENGINE_ASSETS_DIR;
  }
  return S().root;
}

void Resources::SetAssetsRoot(const std::string& root) { S().root = root; }

bool Resources::AssetFileExists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::path(assetsRoot()) / (path + ".json"));
}

std::optional<Json> Resources::ReadAssetJson(const std::string& path) {
  // Two dots anywhere are refused, so a name such as "a..b" fails as well.
  if (path.find("..") != std::string::npos) {
    Log::Error(fmt::format("Asset path '{}' may not leave the assets folder.", path));
    return std::nullopt;
  }
  auto file = std::filesystem::path(assetsRoot()) / (path + ".json");
  std::string text, why;
  // The size limit, 4 << 20 = 4,194,304 bytes, applies while reading, before the text is scanned
  // or parsed.
  if (!safefile::ReadRegular(file.string(), text, why, kMaxAssetBytes)) {
    if (errno == ENOENT && !std::filesystem::exists(file)) why = "it is missing";
    LogOnce(path, fmt::format("The asset file {} could not be read ({}).", file.string(), why));
    return std::nullopt;
  }
  // Depth is checked on the raw text, before a deeply nested tree can be built from it.
  if (JsonNestedDeeperThan(text)) {
    LogOnce(path, fmt::format("The asset file {} nests deeper than {} levels.", file.string(), kMaxJsonDepth));
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    LogOnce(path, fmt::format("The asset file {} is not valid JSON.", file.string()));
    return std::nullopt;
  }
  return j;
}

void Resources::ClearCache() { S().cache.clear(); }

void Resources::ClearRegistrations() {
  // The cache goes too, or Load would keep returning instances made by the removed factories.
  S().cache.clear();
  S().factories.clear();
  S().order.clear();
}

std::shared_ptr<void> Resources::Cached(const std::string& path, std::type_index type) {
  auto it = S().cache.find({path, type});
  return it == S().cache.end() ? nullptr : it->second;
}

void Resources::Store(const std::string& path, std::type_index type, std::shared_ptr<void> asset) {
  S().cache[{path, type}] = std::move(asset);
}

Resources::Make Resources::Factory(const std::string& path, std::type_index type) {
  auto it = S().factories.find({path, type});
  return it == S().factories.end() ? Make{} : it->second;
}

void Resources::RegisterFactory(const std::string& path, std::type_index type, Make make) {
  Key k{path, type};
  // A path registered again keeps its first place in the order and is listed once.
  if (!S().factories.count(k)) S().order.push_back(k);
  S().factories[k] = std::move(make);
  // Dropping the cached instance makes the next Load use the new factory; whoever holds the old
  // instance keeps it.
  S().cache.erase(k);
}

std::vector<std::string> Resources::RegisteredPaths(const std::string& folder, std::type_index type) {
  std::vector<std::string> out;
  // The added slash stops "ui" from matching "uikit/a". An empty folder gives an empty prefix,
  // which matches every path.
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (auto& k : S().order)
    if (k.type == type && k.path.rfind(prefix, 0) == 0) out.push_back(k.path);
  return out;
}

}  // namespace engine
