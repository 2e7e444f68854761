/*
 * Builds coins, diamonds, coin boxes, skill boxes and keys inside the level fixture, makes contact
 * with them and then reads the wallet, the scene objects and the pool. Contacts are usually direct
 * calls to the trigger or hit methods with a tagged collider, so the outcome does not hang on
 * physics; one test lets real bodies fly into a coin. Payments are compared with a balance read
 * just before, because the starting balance is not fixed here. An item that should vanish is
 * watched through an engine::Ref taken while it still exists, since its raw pointer is no use
 * afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/SpriteRenderer.h"
#include "level/AddCoinHit.h"
#include "level/Coin.h"
#include "level/CoinBox.h"
#include "level/Diamond.h"
#include "level/KeyTarget.h"
#include "level/SkillBox.h"
#include "tests/level/LevelFixture.h"

namespace slingball::test {
namespace {

class PickupsTest : public LevelFixture {
protected:
    // Activates the item at once. A test that must add children, change the collider or take a
    // reference before the item starts uses Place or PlaceWith and calls Activate itself.
    template <class T>
    T* Pickup(const std::string& name, engine::Vector2 pos = {0, 0}) {
        T* item = PlaceWith<T>(name, pos);
        Activate(item);
        return item;
    }
    // Something tagged `tag` to touch pickups with.
    engine::Collider2D& Toucher(const std::string& tag) {
        // The collider is handed straight to the callbacks, so its position does not matter; the
        // tag is what the pickups choose by.
        engine::GameObject* go = engine::GameObject::Create("toucher-" + tag);
        go->SetTag(tag);
        return *go->AddComponent<engine::CircleCollider2D>();
    }
    // Real time past the 0.5 s opening cooldown.
    void PastCooldown() { RunFor(0.55); }
};

// Coins and coin boxes at a coin ratio: a coin pays the truncated ratio, a box ten times it.
struct RatioCase {
    float ratio;
    int coin;
    // Ten times the ratio itself, not ten times the truncated coin: at 1.4 a coin pays 1 but a box
    // pays 14, not 10.
    int coinBox;
    // Lets GoogleTest print the ratio in a failure message instead of the raw bytes of the struct.
    friend void PrintTo(const RatioCase& c, std::ostream* os) { *os << "ratio " << c.ratio; }
};

class RatioTest : public PickupsTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(RatioTest, CoinAndCoinBoxPayByTheRatio) {
    // Set before either item starts, so the result is the same whether the ratio is read at the
    // start or at the payment.
    GM().currentCoinRatio = GetParam().ratio;
    Coin* coin = Pickup<Coin>("coin", {0, 0});
    CoinBox* box = Pickup<CoinBox>("coinbox", {3, 0});
    int before = GM().GetCurrentCoin();
    coin->OnTriggerEnter2D(Toucher("Ball"));
    EXPECT_EQ(GM().GetCurrentCoin() - before, GetParam().coin);
    // Read again so that the coin's payment is not counted as part of the box's.
    before = GM().GetCurrentCoin();
    box->Hit();
    EXPECT_EQ(GM().GetCurrentCoin() - before, GetParam().coinBox);
    // An opened coin box stays in the level with its collider off, and the other tests here use
    // that as the sign of an opening.
    EXPECT_FALSE(box->boxCollider2d->enabled());
}

INSTANTIATE_TEST_SUITE_P(Ratios, RatioTest,
                         ::testing::Values(RatioCase{1.0f, 1, 10}, RatioCase{1.4f, 1, 14},
                                           RatioCase{2.0f, 2, 20}));

TEST_F(PickupsTest, DiamondLevelTurnsCoinsIntoDiamondsAndBoxesPayDiamonds) {
    // The level kind must be set before the coin is activated, because the swap for a diamond
    // happens during activation.
    SetDiamondLevel(true);
    Coin* coin = PlaceWith<Coin>("coin", {2, 3});
    // Taken before activation, after which the coin pointer must not be used.
    engine::Ref<engine::GameObject> coinGo(coin->gameObject());
    InFrame([&] { Activate(coin); });
    EXPECT_FALSE(coinGo) << "a coin never exists in a diamond level";
    engine::GameObject* diamondGo = engine::GameObject::Find("diamond");
    ASSERT_NE(diamondGo, nullptr);
    EXPECT_FLOAT_EQ(diamondGo->transform()->position().x, 2);
    EXPECT_FLOAT_EQ(diamondGo->transform()->position().y, 3);
    // The diamond takes over the coin's place in the level object, not just its position.
    EXPECT_EQ(diamondGo->transform()->parent()->gameObject()->name(), "currentLevel");

    const int before = GM().GetCurrentDiamond();
    diamondGo->GetComponent<Diamond>()->OnTriggerEnter2D(Toucher("Missile"));
    EXPECT_EQ(GM().GetCurrentDiamond() - before, 1);

    engine::GameObject* boxGo = Place("coinbox", {5, 0});
    // Both icons exist before the component is added and start the wrong way round, coin shown and
    // diamond hidden. The checks below pass only if the box switches both.
    engine::GameObject* coinIcon = engine::GameObject::Create("coin", boxGo->transform());
    engine::GameObject* diamondIcon = engine::GameObject::Create("diamond", boxGo->transform());
    diamondIcon->SetActive(false);
    auto* box = boxGo->AddComponent<CoinBox>();
    Activate(box);
    EXPECT_TRUE(diamondIcon->activeSelf());
    EXPECT_FALSE(coinIcon->activeSelf());
    box->Hit();
    // The balance was read before the diamond was taken, so 11 is that 1 plus 10 from the box. The
    // level's own tally must agree.
    EXPECT_EQ(GM().GetCurrentDiamond() - before, 11);
    EXPECT_EQ(GM().currentLevelCollectDiamond, 11);
}

// Which tags collect coins and which open boxes.
struct TagCase {
    const char* tag;
    bool collectsCoin;
    bool opensBox;
    friend void PrintTo(const TagCase& c, std::ostream* os) { *os << c.tag; }
};

class TagTest : public PickupsTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagTest, TagsCollectAndOpenAsListed) {
    Coin* coin = Pickup<Coin>("coin", {0, 0});
    Diamond* diamond = Pickup<Diamond>("diamond", {1, 0});
    CoinBox* box = Pickup<CoinBox>("coinbox", {3, 0});
    engine::Ref<engine::GameObject> coinGo(coin->gameObject());
    engine::Ref<engine::GameObject> diamondGo(diamond->gameObject());
    engine::Collider2D& toucher = Toucher(GetParam().tag);
    // One collider touches all three items in the same frame; only one of them is a box, so the
    // opening cooldown cannot hide a result.
    InFrame([&] {
        coin->OnTriggerEnter2D(toucher);
        diamond->OnTriggerEnter2D(toucher);
        box->OnTriggerEnter2D(toucher);
    });
    // An empty reference means the item is gone, so the negation reads as "collected".
    EXPECT_EQ(!coinGo, GetParam().collectsCoin);
    EXPECT_EQ(!diamondGo, GetParam().collectsCoin);
    EXPECT_EQ(!box->boxCollider2d->enabled(), GetParam().opensBox);
}

// The last argument names each case after its tag. GoogleTest needs such names to be unique and
// made of letters, digits and underscores, so a tag with a space would have to be converted first.
// ShockWave is the case that separates the two rules: it opens boxes but collects nothing.
INSTANTIATE_TEST_SUITE_P(Tags, TagTest,
                         ::testing::Values(TagCase{"Ball", true, true},
                                           TagCase{"Missile", true, true},
                                           TagCase{"PlayerBullet", true, true},
                                           TagCase{"ShockWave", false, true},
                                           TagCase{"Wall", false, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(PickupsTest, BallFlyingThroughACoinCollectsItOnce) {
    engine::GameObject* coinGo = Place("coin", {0, 0});
    // As a trigger the coin reports the contact without stopping the ball, so the missile behind
    // it can reach the same spot.
    coinGo->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* coin = coinGo->AddComponent<Coin>();
    Activate(coin);
    engine::Ref<engine::GameObject> ref(coinGo);
    Shooter({-2, 0}, {10, 0}, "Ball");
    // At 10 units per second the ball reaches the coin's centre after about 0.2 s and the missile
    // after about 0.25 s, both well inside the 0.5 s run. A coin that could be taken twice would
    // pay 2.
    Shooter({-2.5f, 0.2f}, {10, 0}, "Missile");  // a second collector right behind
    const int before = GM().GetCurrentCoin();
    RunFor(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GM().GetCurrentCoin() - before, 1);
    ASSERT_FALSE(App().impacts.empty());
    EXPECT_EQ(App().impacts.back(), TapticImpactType::Light);
    EXPECT_EQ(CountNamed("fx"), 1) << "the pick-up effect";
}

TEST_F(PickupsTest, PausedPickupsIgnoreContacts) {
    Coin* coin = Pickup<Coin>("coin");
    Diamond* diamond = Pickup<Diamond>("diamond", {1, 0});
    CoinBox* box = Pickup<CoinBox>("coinbox", {3, 0});
    // Paused only after the items have started, so what is tested is the refusal of the contact
    // and not an unfinished start.
    GM().PauseGame();
    engine::Collider2D& ball = Toucher("Ball");
    coin->OnTriggerEnter2D(ball);
    diamond->OnTriggerEnter2D(ball);
    box->OnTriggerEnter2D(ball);
    EXPECT_FALSE(coin->gameObject()->IsDestroyed());
    EXPECT_FALSE(diamond->gameObject()->IsDestroyed());
    EXPECT_TRUE(box->boxCollider2d->enabled());
}

TEST_F(PickupsTest, BoxOpeningsShareAHalfSecondCooldown) {
    CoinBox* first = Pickup<CoinBox>("coinbox", {0, 0});
    CoinBox* second = Pickup<CoinBox>("coinbox2", {3, 0});
    SkillBox* skill = Pickup<SkillBox>("skillbox-in-level", {6, 0});
    // All three hits come at the same moment and only the first counts. The skill box is refused
    // too, so the cooldown is shared between the two kinds of box.
    first->Hit();
    second->Hit();
    skill->Hit();
    EXPECT_FALSE(first->boxCollider2d->enabled());
    EXPECT_TRUE(second->boxCollider2d->enabled());
    EXPECT_FALSE(skill->gameObject()->IsDestroyed());
    PastCooldown();
    engine::Ref<engine::GameObject> skillGo(skill->gameObject());
    // The same skill box opens now, so the refused hit did not use it up. Unlike a coin box, it is
    // destroyed on opening.
    skill->Hit();
    EXPECT_FALSE(skillGo);
}

TEST_F(PickupsTest, OpeningASkillBoxJumpsTheHudIconHome) {
    SkillBox* box = Pickup<SkillBox>("skillbox-in-level", {-3, -2});
    engine::GameObject* icon = engine::GameObject::Find("Canvas/InLevelPanel");
    // Searching from the parent's transform also reaches inactive children, so the icon is found
    // even while hidden.
    icon = icon->transform()->Find("skillbox")->gameObject();
    // An empty collision, kept in a function static so that the reference stays valid after the
    // lambda returns.
    box->OnCollisionEnter2D(*[] {
        static engine::Collision2D none;
        return &none;
    }());
    box->OnTriggerEnter2D(Toucher("ShockWave"));
    EXPECT_TRUE(icon->activeSelf());
    // The icon starts its jump at the box, x -3, and has to be at its place in the panel, (5, 9),
    // 0.7 s later.
    EXPECT_FLOAT_EQ(icon->transform()->position().x, -3);
    RunFor(0.7);
    EXPECT_NEAR(icon->transform()->position().x, 5, 1e-3);
    EXPECT_NEAR(icon->transform()->position().y, 9, 1e-3);
}

TEST_F(PickupsTest, CannonShotsTurnBoxesIntoTriggers) {
    CoinBox* coinBox = Pickup<CoinBox>("coinbox");
    SkillBox* skillBox = Pickup<SkillBox>("skillbox-in-level", {3, 0});
    // Targets hear cannon events only from a tenth of a second after their start; 0.15 s gives
    // these boxes the same margin.
    RunFor(0.15);
    GM().SetBallCannonStatus(true);
    EXPECT_TRUE(coinBox->boxCollider2d->isTrigger());
    EXPECT_TRUE(skillBox->boxCollider2d->isTrigger());
    GM().SetBallCannonStatus(false);
    EXPECT_FALSE(coinBox->boxCollider2d->isTrigger());
    EXPECT_FALSE(skillBox->boxCollider2d->isTrigger());
}

TEST_F(PickupsTest, PayoutShowsOneHintAndFliesOneCoinPerUnit) {
    Coin* coin = Pickup<Coin>("coin", {1, 1});
    coin->CoinFly(5);
    EXPECT_EQ(HintTexts(), (std::vector<std::string>{"+5"}));
    engine::GameObject* hint = engine::GameObject::Find("AddCoinHint");
    EXPECT_TRUE(hint->transform()->Find("coin")->gameObject()->activeSelf());
    EXPECT_FALSE(hint->transform()->Find("diamond")->gameObject()->activeSelf());
    EXPECT_EQ(hint->transform()->parent()->gameObject()->name(), "Game");
    const engine::Vector3 at = hint->transform()->position();
    // The coin stands at (1, 1), so the hint appears 1 to the right and between 1.5 and 2 above
    // it. The height is only bounded, not exact.
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_GE(at.y, 2.5f);
    EXPECT_LE(at.y, 3.0f);
    EXPECT_TRUE(engine::GameObject::Find("TopCanvas/CoinLayer")) << "the coin bar is shown";

    Frames(1);
    // A payout of 5 gives a single hint but five flying copies, counted one frame after the call.
    EXPECT_EQ(CountNamed("coinGot"), 5);
    engine::GameObject* flying = engine::GameObject::Find("coinGot");
    auto* sprite = flying->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sortingLayerName, "Top");
    EXPECT_EQ(sprite->sortingOrder, 999);
    EXPECT_EQ(flying->layer(), engine::ProjectSettings::NameToLayer("UI"));

    // The flight runs in real time: a paused game (scale 0) does not hold it.
    GM().TimeScale(0, TimeScalePriority::System);
    RunFor(0.7);
    EXPECT_EQ(Landings().coins, 5);
    EXPECT_EQ(CountNamed("coinGot"), 0);
    // Landed copies go back to the pool for reuse instead of being destroyed.
    EXPECT_EQ(PoolManager::Instance()->IdleCount("coinGot"), 5u);
}

TEST_F(PickupsTest, DiamondPayoutShowsTheDiamondIcon) {
    Coin* coin = Pickup<Coin>("coin", {1, 1});
    // A Coin can pay in either currency; the method called, not the type of the item, decides
    // which icon shows.
    coin->DiamondFly(3);
    EXPECT_EQ(HintTexts(), (std::vector<std::string>{"+3"}));
    engine::GameObject* hint = engine::GameObject::Find("AddCoinHint");
    EXPECT_FALSE(hint->transform()->Find("coin")->gameObject()->activeSelf());
    EXPECT_TRUE(hint->transform()->Find("diamond")->gameObject()->activeSelf());
    RunFor(0.6);
    EXPECT_EQ(Landings().diamonds, 3);
    // The hint is still there after 0.6 s, when the diamonds have landed; it goes only when
    // DestroySelf is called.
    hint->GetComponent<AddCoinHit>()->DestroySelf();
    Frames(1);
    EXPECT_TRUE(HintTexts().empty());
}

TEST_F(PickupsTest, ZeroPayoutStillGoesThroughTheWalletButFliesNothing) {
    Coin* coin = Pickup<Coin>("coin");
    const int before = GM().GetCurrentCoin();
    coin->CoinFly(0);
    EXPECT_EQ(GM().GetCurrentCoin(), before);
    EXPECT_EQ(HintTexts(), (std::vector<std::string>{"+0"}));
    // Two frames give any flying copy time to appear before the count is taken as zero.
    Frames(2);
    EXPECT_EQ(CountNamed("coinGot"), 0);
}

TEST_F(PickupsTest, PayoutWithoutACoinBarIsStillStored) {
    // Removed, and a frame run, before the payout, so that the coins have no bar to fly to.
    engine::Destroy(engine::GameObject::Find("TopCanvas"));
    Frames(1);
    Coin* coin = Pickup<Coin>("coin");
    const int before = GM().GetCurrentCoin();
    coin->CoinFly(4);
    // Checked before another frame runs: the money is booked by the call itself, and the flight is
    // only for show.
    EXPECT_EQ(GM().GetCurrentCoin() - before, 4);
    EXPECT_EQ(GM().currentLevelCollectCoin, 4);
    Frames(2);
    EXPECT_EQ(CountNamed("coinGot"), 0);
}

TEST_F(PickupsTest, ItemsFallIntoWaterAndShakeTheCamera) {
    Coin* coin = Pickup<Coin>("coin");
    RunFor(0.15);
    auto* noise =
        engine::GameObject::Find("Camera/NormalCamera")->GetComponent<engine::CameraNoise>();
    // Stops the test here if the component is missing, as the lines below use the pointer.
    ASSERT_NE(noise, nullptr) << "the set-up adds a noise component to the normal camera";
    EXPECT_EQ(coin->mNormalNoise.Get(), noise);
    coin->StartShake();
    EXPECT_TRUE(noise->enabled());
    coin->EndShake();
    EXPECT_FALSE(noise->enabled());
    engine::Ref<engine::GameObject> coinGo(coin->gameObject());
    coin->DropInWater();
    EXPECT_FALSE(coinGo);
}

TEST_F(PickupsTest, KeyGoesToTheWalletAndVanishesForAFullKeyRing) {
    const int before = GM().GetLeftChestKeyNum();
    KeyTarget* key = Pickup<KeyTarget>("key");
    key->OnTriggerEnter2D(Toucher("ShockWave"));
    EXPECT_FALSE(key->gameObject()->IsDestroyed()) << "shock waves do not take keys";
    // This empty collision must not take the key either: the count below has to rise by exactly
    // one in total.
    key->OnCollisionEnter2D(*[] {
        static engine::Collision2D none;
        return &none;
    }());
    engine::Ref<engine::GameObject> keyGo(key->gameObject());
    key->OnTriggerEnter2D(Toucher("PlayerBullet"));
    EXPECT_FALSE(keyGo);
    EXPECT_EQ(GM().GetLeftChestKeyNum(), before + 1);

    // Adding three fills the ring however many keys were held. The next key is placed without
    // activation because it checks the ring as it starts.
    GM().AddChestKey(3);
    KeyTarget* late = PlaceWith<KeyTarget>("key2", {0, 0});
    engine::Ref<engine::GameObject> lateGo(late->gameObject());
    InFrame([&] { Activate(late); });
    EXPECT_FALSE(lateGo) << "three keys held: no key in the level";
}

}  // namespace
}  // namespace slingball::test
