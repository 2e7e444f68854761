/*
 * Gives each object its id, its memory and the anchor its weak handles share. The anchor can
 * outlive the object, so the destructor clears its alive flag before anything else, and handles
 * already read as empty while the subscriptions are released.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <memory_resource>

#include "engine/core/ObjectMemory.h"

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};

constexpr auto kDefaultAlignment = std::align_val_t{__STDCPP_DEFAULT_NEW_ALIGNMENT__};
}  // namespace

void* Object::operator new(std::size_t size) {
    return operator new(size, kDefaultAlignment);
}

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    return ObjectMemory()->allocate(size, static_cast<std::size_t>(alignment));
}

void Object::operator delete(void* memory, std::size_t size) {
    operator delete(memory, size, kDefaultAlignment);
}

// Size and alignment must match those of the allocation; the virtual destructor of Object supplies
// the real type's size even through a base pointer.
void Object::operator delete(void* memory, std::size_t size, std::align_val_t alignment) {
    ObjectMemory()->deallocate(memory, size, static_cast<std::size_t>(alignment));
}

Object::Object()
    : mId(gNextId++),
      mLink(std::allocate_shared<detail::ObjectLink>(
          std::pmr::polymorphic_allocator<detail::ObjectLink>(ObjectMemory()))) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    mLink->alive = false;
    // Taken out first: removing a handler may free what it captured, which must not find the
    // list half cleared.
    detail::ObjectLink::SubscriptionList subscriptions = std::move(mLink->subscriptions);
    mLink->subscriptions.clear();
}

}  // namespace engine
