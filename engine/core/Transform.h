#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/NotCopied.h"

namespace engine {

class Transform;

// Told when the placement of the transform it watches may have changed (Transform::Watch), so
// that what was worked out from that placement can be kept until then. A copy watches nothing.
class TransformWatcher {
public:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) {}
    TransformWatcher& operator=(const TransformWatcher&) { return *this; }

    // Called at the first setting (even to the value held) of the watched transform or of one
    // above it, or a new parent there, after each ChainStamp() read of it; and by TellWatchers.
    // It runs inside that setting, so it only takes note; it changes no transform.
    virtual void PlacementMayHaveChanged() = 0;
    const Transform* watched() const { return mWatched; }

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    Transform* mWatched = nullptr;
    TransformWatcher* mNext = nullptr;
};

// Position, rotation and scale of a game object relative to its parent, and the way to its
// parent and ordered children. Every game object has exactly one (a RectTransform for UI).
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform&) = default;
    // Its watchers watch nothing afterwards.
    ~Transform() override;

    // Local placement.
    const Vector3& localPosition() const { return mLocalPosition; }
    const Quaternion& localRotation() const { return mLocalRotation; }
    const Vector3& localScale() const { return mLocalScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerFromQuaternion(mLocalRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        SetLocalRotation(QuaternionFromEuler(degrees));
    }

    // World placement.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    // Rotates by Euler angles in degrees about the local axes.
    void Rotate(const Vector3& degrees);

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    // Kept from the last call until this transform or one above it changes.
    const glm::mat4& localToWorldMatrix() const;
    // Its inverse, kept the same way.
    const glm::mat4& worldToLocalMatrix() const;
    // A number that is new each time the world matrix is worked out anew (after a change here or
    // above), and stays while it is kept: what is derived from the matrix can be kept with it.
    uint64_t WorldStamp() const;
    // A number that stays while neither this transform's Version nor one above it changes, nor
    // its parent: what is derived from those versions can be kept with it.
    uint64_t ChainStamp() const;
    // A number that stays while neither this object nor one above it gets a new parent.
    uint64_t HierarchyStamp() const;
    // Adds `watcher` to this transform's watchers (taking it off the one it watched before);
    // Unwatch takes it off (nothing happens when it watches nothing).
    void Watch(TransformWatcher& watcher);
    static void Unwatch(TransformWatcher& watcher);
    // Tells the watchers now: what they keep from this object may be stale (it, or one of its
    // components, is marked for destruction).
    void TellWatchers();

    // Hierarchy.
    Transform* parent() const;
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // The descendant at a path of child names ("a/b"), or null.
    Transform* Find(std::string_view path) const;
    // Moves this object under `parent` (null: to the root of its scene). With
    // worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Increases with every setting of this transform's own placement (even to the value it
    // held) or parent; compare with the parents' to see if a world placement may have changed.
    uint64_t Version() const { return mVersion; }

    // Forgets the cached world values of this transform and everything below it; called for
    // every change of placement or parent.
    void InvalidateWorld();

protected:
    void Touch() {
        ++mVersion;
        InvalidateWorld();
    }
    virtual void OnTransformChanged() {}

private:
    // A setting that left the placement as it was: a new version, the world values kept.
    void TouchVersion();
    // Forgets the chain stamp of this transform and everything below it.
    void ForgetChainStamp();
    // Forgets the hierarchy stamp of this transform and everything below it.
    void ForgetHierarchyStamp();

    friend class Lifecycle;

    // The list that owns `object`: its parent's children or its scene's roots; null for a
    // detached template root, which its creator owns.
    static std::vector<std::unique_ptr<GameObject>>* OwnerList(GameObject& object);

    Vector3 mLocalPosition{0, 0, 0};
    Quaternion mLocalRotation{1, 0, 0, 0};
    Vector3 mLocalScale{1, 1, 1};
    uint64_t mVersion = 0;

    // The world matrix, rotation, scale and chain stamp as last computed. A valid one always has
    // valid ones above it (computing it computes theirs), so an invalid transform's whole subtree
    // is invalid already.
    struct WorldCache {
        glm::mat4 matrix{1};
        uint64_t stamp = 0;  // unique over the process, given when the matrix is made
        glm::mat4 inverse{1};
        uint64_t inverseStamp = 0;  // the stamp of the matrix `inverse` was made from
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        uint64_t chainStamp = 0;      // unique over the process as well
        uint64_t hierarchyStamp = 0;  // and this one
        bool valid = false;
        bool rotationValid = false;
        bool scaleValid = false;
        bool chainValid = false;
        bool hierarchyValid = false;
    };
    mutable NotCopied<WorldCache> mWorld;
    NotCopied<TransformWatcher*> mWatchers;  // a list through TransformWatcher::mNext
};

}  // namespace engine
