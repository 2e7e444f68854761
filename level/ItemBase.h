#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Object.h"

namespace engine {
class CameraNoise;
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace slingball {

enum class TapticImpactType;

// Base of the interactive objects placed in a level. A moment (0.1 s of game time) after it
// first becomes active it listens to the ball's cannon shots (OnBallCannonStart / End) and
// finds the normal virtual camera for shakes; it goes when it falls into water; and it pays
// coins and diamonds with flying coins towards the coin bar (every payout passes through
// CoinLayerLink). Registered as "ItemBase" with the methods StartShake, EndShake, DestroySelf,
// DropInWater (for animation events and messages).
class ItemBase : public engine::Component {
public:
    static constexpr float kSetUpDelay = 0.1f;
    static constexpr std::string_view kCoinTemplate = "Entities/Prefabs/object/coinGot";
    static constexpr std::string_view kDiamondTemplate = "Entities/Prefabs/object/diamondGot";
    static constexpr std::string_view kHitEffect = "Effect/ball_hittarget";

    engine::Ref<engine::VirtualCamera> mNormalCamera;
    engine::Ref<engine::CameraNoise> mNormalNoise;

    // Creation step: nothing in the base.
    void Awake() override {}
    // First-active step: starts the delayed set-up.
    void Start() override;

    // Destroys the own object if it still exists.
    virtual void DestroySelf();
    virtual void OnBallCannonStart() {}
    virtual void OnBallCannonEnd() {}
    // Water swallowed it: the object goes.
    virtual void DropInWater();
    // Pays `coinNum` coins: stored at once (CoinLayerLink::CreditCoins), a "+N" hint over the
    // object, and one coin per unit flying in real time from here to the coin bar, counted in
    // as it lands. Nothing flies for 0 or less (the wallet calls still happen). `fast` is
    // not used by the base flight.
    virtual void CoinFly(int coinNum, bool fast = false);
    // The same for diamonds (the diamond icon of the bar, no initial wait).
    virtual void DiamondFly(int diamondNum, bool fast = false);

    // Animation events: the normal camera shakes with the profile "Camera/CannonFireNoise"
    // until EndShake.
    void StartShake();
    void EndShake();

    // Whether the delayed set-up has run (the cannon events are subscribed).
    bool IsSetUp() const { return *mSetUp; }

protected:
    // Shared by level objects: an effect copy at a world position (z = 0, at the scene root),
    // a haptic pulse through the facade, a sound by key, a float drawn uniformly from [a, b).
    static engine::GameObject* SpawnEffect(std::string_view path, engine::Vector3 position);
    static void Haptic(TapticImpactType type);
    static void PlaySound(const std::string& key);
    static float RandomRange(float a, float b);
    // The tag of a contact's other side is one of `tags`.
    static bool IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags);
    // The game is paused (contacts are ignored); false without a manager.
    static bool GamePaused();

private:
    engine::Coroutine DelayedSetUp();
    void Fly(std::string_view templatePath, engine::GameObject* coinLayer, engine::GameObject* goal,
             int count, float wait, bool diamond);

    // The live object has subscribed; a copy subscribes on its own.
    engine::NotCopied<bool> mSetUp;
};

}  // namespace slingball
