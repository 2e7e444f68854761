/*
 * Stores a local pose and works out the world pose on demand through the chain of parents, keeping
 * the results in mWorld. A value kept for a child implies that its parent's is kept too, because
 * computing it asks the parent first; invalidation relies on this to stop early on its way down.
 * Stamps let callers detect a change by comparing numbers, and watchers are told when a chain
 * stamp they could have read goes stale. SetParent and SetSiblingIndex move the owning pointer
 * between or within the lists that OwnerList finds.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Contract.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// One counter feeds the matrix, hierarchy and chain stamps, so a new stamp differs from those
// issued before it, whichever transform asked.
uint64_t gWorldStamps = 0;

// Stores `value` and says whether it changed. Bits, not ==, so that -0 and NaN count as changes.
template <class T>
bool Store(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return false;
    field = value;
    return true;
}
}  // namespace

// Animations and followers write their pose every frame, moving or not: the same bits again
// keep the world matrix, rotation and what renderers derive from them. The version still
// moves on, as the physics world's rebuild rules count every setting.
void Transform::SetLocalPosition(const Vector3& p) {
    if (Store(mLocalPosition, p))
        Touch();
    else
        TouchVersion();
    OnTransformChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized before the comparison, so a scaled copy of the same rotation can still count as
    // unchanged.
    if (Store(mLocalRotation, glm::normalize(q)))
        Touch();
    else
        TouchVersion();
    OnTransformChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (Store(mLocalScale, s))
        Touch();
    else
        TouchVersion();
    OnTransformChanged();
}

// Marks a setting that changed no bits: the version and chain stamp move on while the matrix,
// rotation and scale caches stay.
void Transform::TouchVersion() {
    ++mVersion;
    ForgetChainStamp();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (mWorld->valid) return mWorld->matrix;
    // Applied right to left: scale, rotate, translate. With position (1,0,0), scale 2 and no
    // rotation, the local point (1,0,0) becomes (3,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1), mLocalPosition) *
                      glm::mat4_cast(mLocalRotation) * glm::scale(glm::mat4(1), mLocalScale);
    if (Transform* p = parent()) local = p->localToWorldMatrix() * local;
    mWorld->matrix = local;
    // The stamp changes when the matrix is rebuilt, not when it is invalidated, so several sets
    // between two reads cost one stamp.
    mWorld->stamp = ++gWorldStamps;
    mWorld->valid = true;
    return mWorld->matrix;
}

uint64_t Transform::WorldStamp() const {
    // Called for its effect: it rebuilds a stale matrix and thereby renews the stamp.
    localToWorldMatrix();
    return mWorld->stamp;
}

uint64_t Transform::HierarchyStamp() const {
    if (!mWorld->hierarchyValid) {
        // The parent's stamp is made valid first. Otherwise a valid child could sit under an
        // invalid parent, and ForgetHierarchyStamp would stop at the parent and leave the child
        // stale.
        if (Transform* p = parent()) p->HierarchyStamp();
        mWorld->hierarchyStamp = ++gWorldStamps;
        mWorld->hierarchyValid = true;
    }
    return mWorld->hierarchyStamp;
}

void Transform::ForgetHierarchyStamp() {
    if (!mWorld->hierarchyValid) return;
    mWorld->hierarchyValid = false;
    if (GameObject* go = gameObject())
        for (const auto& child : go->children()) child->transform()->ForgetHierarchyStamp();
}

Transform::~Transform() {
    for (TransformWatcher* w = *mWatchers; w;) {
        // The link is read before it is cleared. Watchers are detached without a call to
        // PlacementMayHaveChanged.
        TransformWatcher* next = w->mNext;
        w->mWatched = nullptr;
        w->mNext = nullptr;
        w = next;
    }
}

void Transform::Watch(TransformWatcher& watcher) {
    // A watcher has a single mNext, so it can be in one list at a time and must leave the old one
    // first.
    Unwatch(watcher);
    watcher.mWatched = this;
    watcher.mNext = *mWatchers;
    *mWatchers = &watcher;
}

void Transform::Unwatch(TransformWatcher& watcher) {
    Transform* t = watcher.mWatched;
    if (!t) return;
    // Walks the links rather than the nodes, so removing the head needs no special case.
    for (TransformWatcher** link = &*t->mWatchers; *link; link = &(*link)->mNext)
        if (*link == &watcher) {
            *link = watcher.mNext;
            break;
        }
    watcher.mWatched = nullptr;
    watcher.mNext = nullptr;
}

void Transform::TellWatchers() {
    // mNext is read after the call, so the callback must leave this watcher's link in place.
    for (TransformWatcher* w = *mWatchers; w; w = w->mNext) w->PlacementMayHaveChanged();
}

uint64_t Transform::ChainStamp() const {
    if (!mWorld->chainValid) {
        // Parent first, for the same reason as in HierarchyStamp; here ForgetChainStamp and
        // InvalidateWorld depend on it.
        if (Transform* p = parent()) p->ChainStamp();
        mWorld->chainStamp = ++gWorldStamps;
        mWorld->chainValid = true;
    }
    return mWorld->chainStamp;
}

void Transform::ForgetChainStamp() {
    if (!mWorld->chainValid) return;
    mWorld->chainValid = false;
    // Watchers hear only the first change after a ChainStamp call; to be told again, someone must
    // ask for the stamp again.
    TellWatchers();
    if (GameObject* go = gameObject())
        for (const auto& child : go->children()) child->transform()->ForgetChainStamp();
}

void Transform::InvalidateWorld() {
    // Whatever is kept here was worked out from what is kept above: a transform that keeps
    // nothing has nothing kept below it either.
    if (!mWorld->valid && !mWorld->rotationValid && !mWorld->scaleValid && !mWorld->chainValid)
        return;
    const bool chainWasValid = mWorld->chainValid;
    mWorld->valid = false;
    mWorld->rotationValid = false;
    mWorld->scaleValid = false;
    mWorld->chainValid = false;
    // The flags are cleared before the call, so a watcher that reads this transform gets freshly
    // computed values.
    if (chainWasValid) TellWatchers();
    if (GameObject* go = gameObject())
        for (const auto& child : go->children()) child->transform()->InvalidateWorld();
}

Vector3 Transform::position() const {
    // Uses the parent's matrix, so this transform's own matrix need not be built.
    if (Transform* p = parent()) return p->TransformPoint(mLocalPosition);
    return mLocalPosition;
}

Quaternion Transform::rotation() const {
    if (mWorld->rotationValid) return mWorld->rotation;
    Transform* p = parent();
    mWorld->rotation = p ? p->rotation() * mLocalRotation : mLocalRotation;
    mWorld->rotationValid = true;
    return mWorld->rotation;
}

Vector3 Transform::lossyScale() const {
    if (mWorld->scaleValid) return mWorld->scale;
    Transform* p = parent();
    // A product per axis: parent (2,1,1) and child (3,1,1) give (6,1,1). The rotations between
    // them are not taken into account.
    mWorld->scale = p ? p->lossyScale() * mLocalScale : mLocalScale;
    mWorld->scaleValid = true;
    return mWorld->scale;
}

void Transform::SetPosition(const Vector3& p) {
    if (Transform* parentTransform = parent())
        SetLocalPosition(parentTransform->InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation.
    if (Transform* p = parent())
        SetLocalRotation(glm::inverse(p->rotation()) * q);
    else
        SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(const Vector3& degrees) {
    // Multiplying on the right turns the object about its own axes, not its parent's.
    SetLocalRotation(mLocalRotation * QuaternionFromEuler(degrees));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * glm::vec4(local, 1));
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    // A parent that stays put is asked for many children and many frames: its inverse is kept
    // until its matrix is made again.
    const glm::mat4& matrix = localToWorldMatrix();
    // Equal stamps mean that the inverse was made from the current matrix.
    if (mWorld->inverseStamp != mWorld->stamp) {
        mWorld->inverse = glm::inverse(matrix);
        mWorld->inverseStamp = mWorld->stamp;
    }
    return mWorld->inverse;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(world, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    // Only the rotation is undone; position and scale do not affect the result.
    return glm::inverse(rotation()) * world;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[index]->transform();
}

// Walks one name per level and returns this transform for an empty path. Empty parts are skipped,
// so "/a//b" finds the same as "a/b". The first live match at each level is final: if two children
// are called "a" and only the second has a "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : current->gameObject()->children())
            if (child->name() == part && !child->IsDestroyed()) {
                next = child->transform();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

std::vector<std::unique_ptr<GameObject>>* Transform::OwnerList(GameObject& object) {
    // The parent is tested first because a child's mScene is null. An object with neither is
    // detached and has no list here.
    if (object.mParent) return &object.mParent->mChildren;
    if (!object.mScene) return nullptr;
    object.mScene->CompactRoots();  // a batch of destroys may have left empty slots
    return &object.mScene->mRoots;
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    // A detached object with a null target passes this test on purpose of the mScene check, and is
    // then reported below for having no owner list.
    if (target == self->parent() && (target || self->mScene)) return;
    // IsChildOf also counts the transform itself, so parenting an object to itself is refused here
    // too.
    if (!SB_EXPECT(!newParent || !newParent->IsChildOf(this),
                   "SetParent: the new parent is inside this object; that would make a cycle"))
        return;

    // The world pose and active state must be read before mParent changes, since they are worked
    // out through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = self->activeInHierarchy();
    bool wasLive = self->IsLive();

    // Take the object out of its owner list.
    std::unique_ptr<GameObject> owned;
    Scene* oldScene = self->scene();
    auto* from = OwnerList(*self);
    if (!SB_EXPECT(from,
                   "SetParent: a detached template root is owned by its creator; use "
                   "Instantiate to place a copy in a scene"))
        return;
    for (auto it = from->begin(); it != from->end(); ++it)
        if (it->get() == self) {
            owned = std::move(*it);
            from->erase(it);
            break;
        }
    if (!owned) return;

    if (target) {
        self->mParent = target;
        // Only roots carry a scene pointer.
        self->mScene = nullptr;
        target->mChildren.push_back(std::move(owned));
    } else {
        Scene* scene = oldScene ? oldScene : SceneManager::GetActiveScene();
        self->mParent = nullptr;
        self->mScene = scene;
        scene->mRoots.push_back(std::move(owned));
    }
    self->ForgetActiveState();
    ForgetHierarchyStamp();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
        Vector3 local = worldScale;
        // World scale 6 under a parent scale of 3 gives local 2. On an axis where the parent's
        // scale is almost zero, the division is skipped and the world value is used as the local
        // one.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(parentScale[i]) > 1e-6f) local[i] = worldScale[i] / parentScale[i];
        SetLocalScale(local);
    }
    // Needed even if the local values kept their bits, because the new parent changes the world
    // pose.
    Touch();
    OnTransformChanged();

    bool isActive = self->activeInHierarchy();
    bool isLive = self->IsLive();
    // Callbacks run only on a real transition; moving between two active, live parents triggers
    // neither call.
    if (isLive && isActive && (!wasActive || !wasLive)) Lifecycle::Activate(*self);
    if (wasLive && wasActive && (!isActive || !isLive)) Lifecycle::Deactivate(*self);
}

int Transform::GetSiblingIndex() const {
    // For a root this also closes empty slots, so the index counts existing roots only.
    GameObject* self = gameObject();
    auto* list = OwnerList(*self);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == self) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    auto* listPtr = OwnerList(*self);
    if (!listPtr) return;
    auto& list = *listPtr;
    int current = GetSiblingIndex();
    // GetSiblingIndex returns 0 for "not found" as well, so the slot is checked before anything is
    // moved out of it.
    if (list.empty() || list[current].get() != self) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[current]);
    list.erase(list.begin() + current);
    // The index is the final place, counted after the removal: in A, B, C, D, moving A to 2 leaves
    // B, C, D and then gives B, C, A, D.
    list.insert(list.begin() + index, std::move(owned));
    Touch();
}

void Transform::SetAsLastSibling() {
    // Relies on SetSiblingIndex clamping the value to the last place.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
