// Data assets are files a modder or a broken install can change: each kind must load any JSON
// into sane values or refuse it, never crash, hang or ask for unbounded memory.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/GlobalSettings.h"
#include "data/MeshWithAvatar.h"
#include "data/PlayerInfo.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "match/ControlGuideScriptable.h"
#include "modes/LuckyShotData.h"
#include "rally/CourtZoneData.h"
#include "rally/SerivceData.h"
#include "rally/ShotTypeData.h"
#include "stadium/EnvMaterialSetter.h"
#include "stadium/LevelMatTexture.h"

namespace {
using Loader = std::function<void(const engine::Json&)>;
template <class T>
Loader Kind() {
  return [](const engine::Json& j) { (void)T::FromJson(j); };
}
const std::vector<Loader>& Loaders() {
  static const std::vector<Loader> loaders = {
      Kind<GlobalSettings>(),        Kind<MeshWithAvatar>(),     Kind<PlayerInfo>(),
      Kind<engine::AnimatorController>(), Kind<engine::Avatar>(), Kind<ControlGuideScriptable>(),
      Kind<CourtZoneData>(),         Kind<SerivceData>(),        Kind<ShotTypeData>(),
      Kind<EnvMaterialSetter>(),     Kind<LevelMatTexture>(),    Kind<LuckyShotData>(),
  };
  return loaders;
}
}  // namespace

// The first byte picks the kind of asset, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto& loaders = Loaders();
  const Loader& load = loaders[data[0] % loaders.size()];
  engine::Json json = engine::Json::parse(data + 1, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  load(json);
  return 0;
}
