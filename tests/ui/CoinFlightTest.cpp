#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "core/TolvikUtils.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/ui/HudFixture.h"
#include "ui/CoinLayerUI.h"

namespace slingball::ui_test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The game's canvases are screen overlays, where a UI position is in pixels: flying sprites
// live in the camera's world and must land where the camera shows the bar's icons.
class CoinFlightTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        GameObject* cameraGo = GameObject::Create("Main Camera");
        cameraGo->SetTag("MainCamera");
        camera = cameraGo->AddComponent<engine::Camera>();
        bar = CoinLayerUI::GetCoinUI();
        ASSERT_NE(bar, nullptr);
    }

    void PlaceCamera(Vector3 at, float orthographicSize) {
        camera->transform()->SetPosition(at);
        camera->orthographicSize = orthographicSize;
        Step();
    }

    // The pixel where the camera draws a world point.
    Vector2 ShownAt(const Vector3& world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // The pixel at the centre of a UI object of the bar.
    Vector2 PixelOf(const std::string& path) const {
        GameObject* go = TolvikUtils::FindObject(bar->gameObject(), path);
        EXPECT_NE(go, nullptr) << path;
        Vector2 pixel;
        EXPECT_TRUE(engine::RectTransformUtility::CenterPixel(
            *static_cast<engine::RectTransform*>(go->transform()), pixel));
        return pixel;
    }

    // Where the pieces of the name, back in the pool, ended their flights.
    static std::vector<Vector3> Landings(const std::string& name) {
        std::vector<Vector3> at;
        for (const auto& child : PoolManager::Instance()->gameObject()->children())
            if (child->name() == name && !child->activeSelf())
                at.push_back(child->transform()->position());
        return at;
    }

    engine::Camera* camera = nullptr;
    CoinLayerUI* bar = nullptr;
};

struct CameraCase {
    Vector3 at;
    float orthographicSize;
};
// The camera of the first level, the one slid down to the next level, a zoomed-in one.
const CameraCase kCameras[] = {{{0, 0, -10}, 12}, {{6, -34, -10}, 12}, {{-2, 5, -10}, 7}};

TEST_F(CoinFlightTest, CoinsFromAWorldPointLandOnTheCoinIcon) {
    for (const CameraCase& c : kCameras) {
        PlaceCamera(c.at, c.orthographicSize);
        GameObject* box = GameObject::Create("box", game->transform());
        box->transform()->SetPosition(c.at + Vector3(1, -3, 10));
        bar->CoinFly(box, 4);
        RunFor(2.2);
        const std::vector<Vector3> landed = Landings("coinGot");
        ASSERT_EQ(landed.size(), 4u) << "size " << c.orthographicSize;
        const Vector2 icon = PixelOf("coinIcon");
        for (const Vector3& at : landed) {
            EXPECT_NEAR(ShownAt(at).x, icon.x, 0.5f) << "size " << c.orthographicSize;
            EXPECT_NEAR(ShownAt(at).y, icon.y, 0.5f) << "size " << c.orthographicSize;
        }
        EXPECT_EQ(bar->currentCoin, GM().GetCurrentCoin());
    }
}

TEST_F(CoinFlightTest, DiamondsFromAWorldPointLandOnTheDiamondIconInPause) {
    engine::Time::SetTimeScale(0);
    for (const CameraCase& c : kCameras) {
        PlaceCamera(c.at, c.orthographicSize);
        GameObject* box = GameObject::Create("box", game->transform());
        box->transform()->SetPosition(c.at + Vector3(-2, 1, 10));
        bar->DiamondFly(box, 3);
        RunFor(2.2);
        const std::vector<Vector3> landed = Landings("diamondGot");
        ASSERT_EQ(landed.size(), 3u) << "size " << c.orthographicSize;
        const Vector2 icon = PixelOf("diamondIcon");
        for (const Vector3& at : landed) {
            EXPECT_NEAR(ShownAt(at).x, icon.x, 0.5f) << "size " << c.orthographicSize;
            EXPECT_NEAR(ShownAt(at).y, icon.y, 0.5f) << "size " << c.orthographicSize;
        }
    }
}

TEST_F(CoinFlightTest, CoinsPaidFromAButtonStartWhereTheButtonIsShown) {
    PlaceCamera({6, -34, -10}, 9);
    GameObject* button = MakeImage("X2", canvas, {-300, -500}, {200, 100});
    Step();
    Vector2 buttonPixel;
    ASSERT_TRUE(engine::RectTransformUtility::CenterPixel(*RT(button), buttonPixel));
    bar->CoinFly(button, 3);
    Step();  // every coin waits at least 0.1 s before it jumps
    int waiting = 0;
    for (const auto& child : game->children()) {
        if (child->name() != "coinGot" || !child->activeSelf()) continue;
        ++waiting;
        EXPECT_NEAR(ShownAt(child->transform()->position()).x, buttonPixel.x, 0.5f);
        EXPECT_NEAR(ShownAt(child->transform()->position()).y, buttonPixel.y, 0.5f);
        EXPECT_EQ(child->transform()->position().z, 0) << "in the plane of the world's sprites";
    }
    EXPECT_EQ(waiting, 3);
}

}  // namespace
}  // namespace slingball::ui_test
