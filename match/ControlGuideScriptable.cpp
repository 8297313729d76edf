/*
 * Builds the guide's asset from parsed JSON, keeping the rows in file order. The result is never
 * null, so a caller needs to handle only an empty list.
 */
#include "match/ControlGuideScriptable.h"

#include "engine/core/Log.h"

std::shared_ptr<ControlGuideScriptable> ControlGuideScriptable::FromJson(const engine::Json& json) {
  auto asset = std::make_shared<ControlGuideScriptable>();
  if (!json.is_object() || !json.contains("keyboardDetails") || !json["keyboardDetails"].is_array()) {
    engine::Log::Warning("The controls guide asset has no keyboardDetails list; the guide shows no rows.");
    return asset;
  }
  for (const auto& row : json["keyboardDetails"]) {
    // The tests go from object to key to type, so the reads below meet only strings. An empty
    // string passes.
    if (!row.is_object() || !row.contains("headingTxt") || !row.contains("keyTxt") || !row["headingTxt"].is_string() ||
        !row["keyTxt"].is_string()) {
      engine::Log::Warning("A controls guide row without headingTxt and keyTxt was skipped.");
      continue;
    }
    asset->keyboardDetails.push_back({row["headingTxt"].get<std::string>(), row["keyTxt"].get<std::string>()});
  }
  return asset;
}
