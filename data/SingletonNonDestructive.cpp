/*
 * Shortens a type's mangled name to its last part and logs a lookup that found no instance.
 */
#include "data/SingletonNonDestructive.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace singleton_detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // A failed demangle falls back to the raw name, and free accepts the null pointer left then.
  std::string full = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  auto pos = full.rfind("::");
  return pos == std::string::npos ? full : full.substr(pos + 2);
}

void ReportMissing(const std::string& typeName) {
  engine::Log::Error(fmt::format("Instance for {} not found!", typeName));
}

}  // namespace singleton_detail
