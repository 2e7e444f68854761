#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};
}

Object::Object() : mId(gNextId++), mLink(std::make_shared<detail::ObjectLink>()) {}

Object::Object(const Object&) : Object() {}

Object::~Object() { mLink->alive = false; }

}  // namespace engine
