#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};
}

Object::Object() : mId(gNextId++), mLink(std::make_shared<detail::ObjectLink>()) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    mLink->alive = false;
    // Taken out first: removing a handler may free what it captured, which must not find the
    // list half cleared.
    std::vector<Subscription> subscriptions = std::move(mLink->subscriptions);
    mLink->subscriptions.clear();
}

}  // namespace engine
