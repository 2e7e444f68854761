#pragma once

#include <string_view>

#include "level/ItemBase.h"

namespace slingball {

// A coin lying in the level, collected by the ball, missiles and player bullets: pays the coin
// ratio (truncated) in coins. In a diamond level it is replaced by a diamond before play.
class Coin : public ItemBase {
public:
    static constexpr std::string_view kDiamondTemplate = "Entities/Prefabs/object/diamond";
    static constexpr std::string_view kGetEffect = "Effect/coin_get";

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Hit();

    // Tags that collect coins and diamonds.
    static bool IsCollectTag(std::string_view tag);
};

}  // namespace slingball
