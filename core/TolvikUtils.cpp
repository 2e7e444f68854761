/*
 * Draws random numbers, finds, spawns and rearranges scene objects, and converts between angles
 * and directions. The draws build on each other: GetRandomSeed seeds RandomInt, which scales its
 * generator through Below, and the draws without repeats call RandomInt until the caller's set
 * accepts the value. That set is their only memory between calls. The deep lookups all end in
 * FindObjectByName, tried again at each level of the hierarchy.
 */
#include "core/TolvikUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/PrefabLoader.h"
#include "engine/services/RandomSource.h"

namespace slingball {

namespace {

// Uniform in [0, bound) from a 64-bit generator, without modulo bias (bound > 0).
uint64_t Below(uint64_t& state, uint64_t bound) {
    // The limit is a multiple of bound, and draws from it upwards are thrown away, so each
    // remainder stands for equally many values. In 8 bits with bound 10, 255 % 10 = 5 would give
    // the limit 250, and 250 to 255 would be drawn again.
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do x = engine::SplitMix64(state);
    while (x >= limit);
    return x % bound;
}

}  // namespace

// ---- Random draws --------------------------------------------------------------------------

int TolvikUtils::GetRandomSeed() {
    std::vector<uint8_t> b = engine::RandomSource::NextBytes(4);
    // Each byte is widened before its shift, since a plain uint8_t would become a signed int and a
    // high top byte would run into the sign bit. The bytes 1, 2, 0, 0 give 513.
    uint32_t bits = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                    static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return static_cast<int32_t>(bits);
}

int TolvikUtils::RandomInt(int min, int max) {
    // A fresh generator per draw, seeded from the random source, drawing in [min, max + 1).
    int64_t span = static_cast<int64_t>(max) + 1 - min;
    // For 3..5 the span is 5 + 1 - 3 = 3, so 0, 1 or 2 is added to 3. The 64-bit sum keeps max + 1
    // from overflowing at the largest int. The early return also keeps a zero bound away from
    // Below.
    if (span <= 0) return min;
    uint64_t state = static_cast<uint32_t>(GetRandomSeed());
    return static_cast<int>(min + static_cast<int64_t>(Below(state, static_cast<uint64_t>(span))));
}

bool TolvikUtils::IsExit(std::set<int>& set, int value) {
    return !set.insert(value).second;
}

int TolvikUtils::RandomIntNotRepeat(int min, int max, std::set<int>& set) {
    // RandomInt gives min when max is below it, so such a range must count as one value here as
    // well.
    int top = std::max(min, max);
    int64_t count = static_cast<int64_t>(top) - min + 1;
    // The cycle is over when every value of the range has been given. Counting only the values
    // inside the range keeps a set that also holds outside values from making the draw endless.
    auto from = set.lower_bound(min), to = set.upper_bound(top);
    // Without this a full set would reject every draw below. Clearing also forgets values outside
    // the range.
    if (std::distance(from, to) == count) set.clear();
    int value;
    // The fewer values are left, the more draws are rejected: the last one of n takes n draws on
    // average.
    do value = RandomInt(min, max);
    while (IsExit(set, value));
    return value;
}

std::vector<int> TolvikUtils::RandomIntNotRepeat(int min, int max) {
    std::set<int> set;
    std::vector<int> order;
    int64_t count = static_cast<int64_t>(std::max(min, max)) - min + 1;
    // The loop stops once the set is full; one more call would clear it and begin to repeat
    // values.
    while (static_cast<int64_t>(order.size()) < count)
        order.push_back(RandomIntNotRepeat(min, max, set));
    return order;
}

int TolvikUtils::RandomIntOPP(int min, int max) {
    int value = RandomInt(min, max);
    return RandomInt(0, 1) == 0 ? -value : value;
}

bool TolvikUtils::Hit() {
    return RandomInt(0, 1) == 1;
}

TolvikUtils::ShuffleDraws::ShuffleDraws() : mState(engine::RandomSource::NextUInt64()) {}

size_t TolvikUtils::ShuffleDraws::Next(size_t maxInclusive) {
    // Adding 1 turns the inclusive end into the exclusive bound Below takes, so a maximum of 0
    // gives a bound of 1 and the answer 0.
    return static_cast<size_t>(Below(mState, static_cast<uint64_t>(maxInclusive) + 1));
}

// ---- Scene objects -------------------------------------------------------------------------

engine::GameObject* TolvikUtils::FindObjectByName(engine::GameObject* parent,
                                                  std::string_view name) {
    if (!parent) return nullptr;
    engine::Transform* found = parent->transform()->Find(name);
    // A lookup that answers the parent itself counts as no match.
    return found && found != parent->transform() ? found->gameObject() : nullptr;
}

engine::GameObject* TolvikUtils::FindObjectByNameInAllChildren(engine::GameObject* parent,
                                                               std::string_view name) {
    if (!parent) return nullptr;
    if (engine::GameObject* direct = FindObjectByName(parent, name)) return direct;
    for (const auto& child : parent->children()) {
        // A destroyed child can still be in the list, so it is skipped together with its subtree.
        if (child->IsDestroyed()) continue;
        // The name may be a path here too: "a/b" is tried below each object visited, so it can
        // match at any depth.
        if (engine::GameObject* deeper = FindObjectByNameInAllChildren(child.get(), name))
            return deeper;
    }
    return nullptr;
}

engine::GameObject* TolvikUtils::FindObject(engine::GameObject* parent, std::string_view name) {
    return parent ? FindObjectByNameInAllChildren(parent, name) : nullptr;
}

engine::GameObject* TolvikUtils::FindObject(std::string_view parentName, std::string_view name) {
    return FindObject(engine::GameObject::Find(parentName), name);
}

engine::GameObject* TolvikUtils::InstantiateTemplate(std::string_view path) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    return prefab ? engine::Instantiate(prefab->Root()) : nullptr;
}

engine::GameObject* TolvikUtils::InstantiateTemplate(std::string_view path,
                                                     engine::Transform* parent) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    return prefab ? engine::Instantiate(prefab->Root(), parent, false) : nullptr;
}

engine::GameObject* TolvikUtils::InstantiateTemplate(std::string_view path,
                                                     const engine::Vector3& position,
                                                     const engine::Quaternion& rotation,
                                                     engine::Transform* parent) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    return prefab ? engine::Instantiate(prefab->Root(), position, rotation, parent) : nullptr;
}

void TolvikUtils::SetActive(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

void TolvikUtils::DisableAllChildren(engine::GameObject* parent) {
    if (!parent) return;
    // Deactivation may run OnDisable code that changes the children; walk a snapshot.
    std::vector<engine::Ref<engine::GameObject>> children;
    // The snapshot holds references rather than plain pointers, so that the check below can skip a
    // child that has gone away in the meantime.
    for (const auto& child : parent->children()) children.emplace_back(child.get());
    for (auto& child : children)
        if (child && child->activeSelf()) child->SetActive(false);
}

void TolvikUtils::DestoryAllChildren(engine::GameObject* parent) {
    if (!parent) return;
    // The pointers are copied first, so destroying does not depend on the parent's own list
    // staying unchanged during the walk.
    std::vector<engine::GameObject*> children;
    for (const auto& child : parent->children()) children.push_back(child.get());
    for (engine::GameObject* child : children) engine::Destroy(child);
}

void TolvikUtils::ResetTransform(engine::GameObject* object) {
    if (!object) return;
    engine::Transform* t = object->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    t->SetLocalPosition({0, 0, 0});
}

engine::GameObject* TolvikUtils::AddChild(engine::GameObject* parent, engine::GameObject* child,
                                          bool layerFollowParent) {
    if (!child) return nullptr;
    if (parent && layerFollowParent) child->SetLayer(parent->layer());
    // No parent puts the child at the root. The reset comes after the move, so the child ends up
    // at the new parent's origin.
    child->transform()->SetParent(parent ? parent->transform() : nullptr, false);
    ResetTransform(child);
    return child;
}

// ---- Geometry ------------------------------------------------------------------------------

engine::Vector2 TolvikUtils::AngleToVector2(float degrees) {
    float a = degrees * 0.017453292f;
    engine::Vector2 v(std::cos(a), std::sin(a));
    return glm::normalize(v);
}

float TolvikUtils::Vector2ToAngle(const engine::Vector2& direction) {
    // The unsigned angle between direction and +x, signed by the turn from one to the other;
    // a direction on the x axis counts as a positive turn, so (-1, 0) gives +180.
    const engine::Vector2 right(1, 0);
    float denominator = std::sqrt(glm::dot(direction, direction));
    // The zero vector has no direction, and going on would divide by zero.
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1, where acos would give NaN.
    float cosine = std::clamp(glm::dot(direction, right) / denominator, -1.f, 1.f);
    float angle = std::acos(cosine) * engine::kRad2Deg;
    // With right = (1, 0) this comes to -direction.y, so directions above the x axis turn out
    // negative: (0, 1) gives -90 and (0, -1) gives 90. The sign is thus opposite to the angle
    // AngleToVector2 takes.
    float cross = direction.x * right.y - direction.y * right.x;
    return cross >= 0 ? angle : -angle;
}

}  // namespace slingball
