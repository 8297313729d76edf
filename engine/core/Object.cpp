/*
 * Ties each object to its shared Life record, nulled on destruction so handles read null.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
}

Object::Object(std::string name) : name_(std::move(name)), id_(g_nextId++), life_(std::make_shared<Life>()) {
  life_->object = this;
}

Object::~Object() { life_->object = nullptr; }

}  // namespace engine
