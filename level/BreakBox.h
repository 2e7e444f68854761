#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Collider2D;
class Collision2D;
class GameObject;
}  // namespace engine

namespace slingball {

// A breakable crate (not a target). The ball or a player projectile breaks it: the collider
// goes off, "BreakBox@Hit" plays, "hitgrass" sounds, and one break in three pays
// ⌊currentCoinRatio⌋ coins. Contacts during a pause are ignored.
//
// A box that appears where something could break it (sparesWhatIsInside, as a box dropped at the
// ball) does not break at once: what is inside it when it appears is spared until it leaves, and
// the box breaks only from the first fixed step after its first physics step with nothing
// breaking inside. Until then a newcomer is spared as well, until it leaves.
class BreakBox : public ItemBase {
public:
    engine::Ref<engine::BoxCollider2D> collider2d;
    engine::Ref<engine::Animator> animator;
    bool sparesWhatIsInside = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnCollisionExit2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    static bool IsBreakTag(std::string_view tag);
    // Whether a breaking contact breaks the box now (false while it still spares what was inside).
    bool Armed() const { return mArmed; }

private:
    void Touched(engine::Collider2D* other, engine::GameObject* go, bool trigger);
    void Left(engine::Collider2D* other);
    void Break(bool trigger);

    bool mArmed = true;
    bool mSteppedOnce = false;
    std::vector<engine::Ref<engine::Collider2D>> mSpared;
};

}  // namespace slingball
