/*
 * Converts JSON values into colours and materials for the other stadium readers. Bad input never
 * stops a load: colours fall back to the caller's default and materials to null, with a warning
 * where a value is malformed.
 */
#include "stadium/StadiumJson.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace stadium_json {

namespace {
// On failure out is left untouched.
bool ParseHex(const std::string& text, engine::Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Every digit is checked first because strtoul stops quietly at the first bad character:
  // "#12G456" would otherwise be read as 0x12.
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  const unsigned long value = std::strtoul(text.c_str() + 1, nullptr, 16);
  if (text.size() == 7) {
    out = engine::Rgb(static_cast<std::uint32_t>(value));
  } else {
    // With eight digits the lowest byte is alpha: "#2E5FA880" splits into colour 0x2E5FA8 and
    // alpha 128 / 255, about 0.5.
    out = engine::Rgb(static_cast<std::uint32_t>(value >> 8), static_cast<float>(value & 0xff) / 255.f);
  }
  return true;
}
}  // namespace

engine::Color ReadColor(const engine::Json& json, const char* key, const engine::Color& fallback, const std::string& asset) {
  const auto it = json.is_object() ? json.find(key) : json.end();
  engine::Color c;
  if (it != json.end() && it->is_string() && ParseHex(it->get<std::string>(), c)) return c;
  engine::Log::Warning(fmt::format("{}: \"{}\" should be a colour like \"#2E5FA8\"; a default is used.", asset, key));
  return fallback;
}

std::shared_ptr<engine::Material> ReadMaterial(const engine::Json& json, const char* key, const std::string& asset) {
  const auto it = json.is_object() ? json.find(key) : json.end();
  // An absent or null material is a legitimate choice, so it gives no warning.
  if (it == json.end() || it->is_null()) return nullptr;
  if (!it->is_object()) {
    engine::Log::Warning(fmt::format("{}: \"{}\" should be a material like {{\"color\": \"#FFFFFF\"}}.", asset, key));
    return nullptr;
  }
  const std::string name = it->contains("name") && (*it)["name"].is_string() ? (*it)["name"].get<std::string>() : key;
  // Only the exact string "Unlit" selects the unlit shader; other values, or none, give Lit. The
  // name falls back to the key, and a missing colour to white with a warning.
  const auto shader = it->contains("shader") && (*it)["shader"] == "Unlit" ? engine::ShaderKind::Unlit : engine::ShaderKind::Lit;
  auto mat = std::make_shared<engine::Material>(shader, ReadColor(*it, "color", engine::colors::White, asset), name);
  if (const auto offset = it->find("depthOffset"); offset != it->end() && offset->is_number())
    mat->depthOffset = offset->get<float>();
  return mat;
}

}  // namespace stadium_json
