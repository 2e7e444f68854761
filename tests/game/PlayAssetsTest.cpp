#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "config/SoundTemplate.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/PlayAssets.h"
#include "level/Bullet.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {
namespace {

using PlayAssetsTest = testing_support::EngineFixture;

// The warmed templates and sound clips outlive the unload between scenes while their holder
// lives, so the first shot of a level finds the bullet and its sound loaded; they go with the
// holder.
TEST_F(PlayAssetsTest, HoldsTheSpawnedTemplatesAndClipsUntilItGoes) {
    std::optional<PlayAssets> assets(std::in_place);
    assets->Load();
    const size_t held = assets->HeldCount();
    EXPECT_GT(held, 0u);
    assets->Load({"UI/Prefabs/SuccessPanel"});
    EXPECT_EQ(assets->HeldCount(), held);  // loaded once

    std::weak_ptr<engine::PrefabAsset> bullet =
        engine::Resources::Load<engine::PrefabAsset>(Bullet::kTemplate);
    const SoundTemplate* cannon = SoundTemplate::Tem(std::string("Cannon"));
    ASSERT_NE(cannon, nullptr);
    std::weak_ptr<engine::AudioClip> clip =
        engine::Resources::Load<engine::AudioClip>(cannon->ClipPath);
    ASSERT_FALSE(bullet.expired());
    ASSERT_FALSE(clip.expired());
    engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(engine::Resources::Load<engine::PrefabAsset>(Bullet::kTemplate), bullet.lock());
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>(cannon->ClipPath), clip.lock());

    assets.reset();
    engine::Resources::UnloadUnusedAssets();
    EXPECT_TRUE(bullet.expired());
    EXPECT_TRUE(clip.expired());
}

// The holder's own paths are held too; a missing one is reported and the rest still load.
TEST_F(PlayAssetsTest, HoldsTheNamedPrefabsAndReportsAMissingOne) {
    engine::LogCapture log;
    PlayAssets assets;
    assets.Load({"UI/Prefabs/SuccessPanel", "UI/Prefabs/NoSuchPanel"});
    EXPECT_TRUE(log.Contains("UI/Prefabs/NoSuchPanel"));
    std::weak_ptr<engine::PrefabAsset> panel =
        engine::Resources::Load<engine::PrefabAsset>("UI/Prefabs/SuccessPanel");
    engine::Resources::UnloadUnusedAssets();
    EXPECT_FALSE(panel.expired());
    PlayAssets plain;
    plain.Load();
    EXPECT_EQ(assets.HeldCount(), plain.HeldCount() + 1);
}

}  // namespace
}  // namespace slingball::test
