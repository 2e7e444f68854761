/*
 * Covers two UI helpers: filling labels from the string table and turning a world position into a
 * canvas position. For labels, a small object tree is built, filled in one call and compared with
 * a table supplied through ConfigManager. For positions, a camera and an overlay canvas of known
 * size are set up so that the expected pixels can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/ConfigManager.h"
#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace slingball;

namespace {

// Columns are split by %^% and rows by %-%, and /n in a value stands for a line break. Two rows
// are traps: "plain" has a text although its label must stay untouched, and "Fail:Loseskill" would
// be found by a lookup that dropped the at sign from the label's name.
constexpr const char* kStrings =
    "@Fail:Loseskill%^%Lose/nskill%-%"
    "@hidden%^%Hidden%-%"
    "@lines%^%a/nb/nc%-%"
    "plain%^%Not for labels without the at sign%-%"
    "Fail:Loseskill%^%Keys keep their at sign";

class UiUtilsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConfigManager::ResetForTests();
        ConfigManager::SetTextSource([](std::string_view name) -> std::optional<std::string> {
            return name == "StringTemplate" ? std::string(kStrings) : std::string();
        });
    }
    void TearDown() override {
        ConfigManager::ResetForTests();
        EngineFixture::TearDown();
    }
    // The transform type is looked up by its registered name and dereferenced at once, so
    // RectTransform must be registered.
    static GameObject* UiObject(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, *ComponentRegistry::Find("RectTransform"), parent);
    }
    // The starting text "old" shows afterwards whether a label was left alone.
    static Text* Label(const char* name, Transform* parent, const char* text = "old") {
        Text* label = UiObject(name, parent)->AddComponent<Text>();
        label->text = text;
        return label;
    }
};

TEST_F(UiUtilsTest, LabelsNamedWithAnAtSignAreFilledFromTheStringTable) {
    GameObject* panel = UiObject("Panel");
    Text* lose = Label("@Fail:Loseskill", panel->transform());
    GameObject* group = UiObject("group", panel->transform());
    Text* lines = Label("@lines", group->transform());
    Text* hidden = Label("@hidden", group->transform());
    hidden->gameObject()->SetActive(false);
    Text* plain = Label("plain", panel->transform());
    Text* missing = Label("@missing", panel->transform());

    LogCapture capture;
    TolvikUtils::AutoSetLabel(panel);
    EXPECT_EQ(lose->text, "Lose\nskill");
    EXPECT_EQ(lines->text, "a\nb\nc");
    EXPECT_EQ(hidden->text, "Hidden");  // inactive labels are filled too
    EXPECT_EQ(plain->text, "old");
    EXPECT_EQ(missing->text, "old");
    EXPECT_TRUE(capture.Contains("The String Key @missing is missing"));
    // Only "@missing" is reported. A second warning would mean that "plain" had been looked up as
    // well.
    EXPECT_EQ(capture.Count("is missing"), 1);
    // A null root must be accepted; the call is only expected to return.
    TolvikUtils::AutoSetLabel(nullptr);
}

TEST_F(UiUtilsTest, WorldPointsMapOntoTheCanvasThroughTheMainCamera) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* canvasObject = UiObject("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    // No frame is stepped in this test, so the canvas has to be placed by hand before points are
    // converted.
    canvas->UpdateRootPlacement();

    // The output is the null renderer's 1080 x 1920; the camera shows y -5..5 over it, and an
    // overlay canvas has one world unit per pixel from the bottom-left corner.
    struct Case {
        Vector3 world;
        Vector2 ui;
    };
    // Ten world units over 1920 pixels make 192 pixels per unit, measured from the centre (540,
    // 960). So y = -2.5 gives 960 - 480 = 480, and (1, 1) moves both axes by 192. The depth of 3
    // in the third case changes nothing, as the camera is orthographic.
    const Case cases[] = {{{0, 0, 0}, {540, 960}},
                          {{0, 5, 0}, {540, 1920}},
                          {{0, -2.5f, 3}, {540, 480}},
                          {{1, 1, 0}, {540 + 192, 960 + 192}}};
    GameObject* probe = GameObject::Create("probe");
    for (const auto& c : cases) {
        probe->transform()->SetPosition(c.world);
        Vector3 ui = TolvikUtils::WorldToUIPoint(canvas, probe->transform());
        EXPECT_NEAR(ui.x, c.ui.x, 1e-2) << c.world.x << ", " << c.world.y;
        EXPECT_NEAR(ui.y, c.ui.y, 1e-2) << c.world.x << ", " << c.world.y;
        EXPECT_FLOAT_EQ(ui.z, canvas->rectTransform()->anchoredPosition3D().z);
    }
    // Without a canvas the world position is all there is.
    EXPECT_EQ(TolvikUtils::WorldToUIPoint(nullptr, probe->transform()),
              probe->transform()->position());
}

}  // namespace
