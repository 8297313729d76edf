#pragma once
#include <fmt/format.h>

#include <cmath>
#include <string_view>
#include <type_traits>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

// Reads json[key] as a number from lo to hi into out. A missing key leaves out as it is, quietly;
// a value of the wrong kind or outside the range leaves it too, with a warning naming the asset
// and the key: data files are input, and one wild number must not stall a match or fill memory.
template <class T>
bool ReadBounded(const Json& json, const char* key, T& out, T lo, T hi, std::string_view where) {
  static_assert(std::is_arithmetic_v<T>);
  if (!json.is_object() || !json.contains(key)) return false;
  const Json& v = json[key];
  bool ok = v.is_number();
  if constexpr (std::is_integral_v<T>) ok = ok && (v.is_number_integer() || v.is_number_unsigned());
  double d = ok ? v.get<double>() : 0.0;
  if (ok && std::isfinite(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) {
    out = std::is_integral_v<T> ? static_cast<T>(v.get<long long>()) : static_cast<T>(d);
    return true;
  }
  Log::Warning(fmt::format("{}: \"{}\" should be a {} from {} to {} (it is {}); {} is kept.", where, key,
                           std::is_integral_v<T> ? "whole number" : "number", lo, hi, v.dump(), out));
  return false;
}

}  // namespace engine
