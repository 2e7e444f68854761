/*
 * Checks how canvases map to the screen and the world, and how prefab JSON becomes UI components.
 * The layout tests build objects with helpers such as MakeCanvas and MakeImage, run frames with
 * Step so that placement follows the latest screen, camera and anchors, then compare pixels or
 * world points. Pixel coordinates start at the top-left corner with y growing downwards, while
 * world y grows upwards, which explains the flipped signs in the expected values. The prefab tests
 * feed JSON to a PrefabBuilder and look at the built components or the reported errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

TEST_F(UiTest, RootCanvasCoversTheScreenInCanvasUnits) {
    struct Case {
        int width, height;
        float match;
        Vector2 canvasSize;
    };
    // The scale is the screen size over the 1080 x 1920 reference, by width for match 0 and by
    // height for match 1. With match 1, 2340 / 1920 = 1.21875 and 1080 / 1.21875 = 886.154. In the
    // last case the ratios are 2 and 1; halfway between them is their geometric mean, 1.41421, and
    // 2160 / 1.41421 = 1527.35.
    for (const Case& c : {Case{1080, 1920, 0, {1080, 1920}}, Case{540, 960, 0, {1080, 1920}},
                          Case{1080, 2340, 0, {1080, 2340}}, Case{1080, 2340, 1, {886.154f, 1920}},
                          Case{2160, 1920, 0.5f, {1527.35f, 1357.65f}}}) {
        Screen::SetSize(c.width, c.height);
        GameObject* canvas = MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        // No frame has run since the match value changed, so the placement is updated by hand
        // before the rectangle is read.
        canvas->GetComponent<Canvas>()->UpdateRootPlacement();
        Rect r = RT(canvas)->rect();
        EXPECT_NEAR(r.width, c.canvasSize.x, 0.01f) << c.width << "x" << c.height << " " << c.match;
        EXPECT_NEAR(r.height, c.canvasSize.y, 0.01f)
            << c.width << "x" << c.height << " " << c.match;
        // The canvas's corners are the screen's corners.
        Vector2 pixel;
        // Corner 1 is the top-left one, which has to land on pixel (0, 0).
        ASSERT_TRUE(RectTransformUtility::WorldToPixel(*RT(canvas),
                                                       RT(canvas)->GetWorldCorners()[1], pixel));
        EXPECT_NEAR(pixel.x, 0, 0.01f);
        EXPECT_NEAR(pixel.y, 0, 0.01f);
        // Removed at once, so that the next case starts without this canvas.
        DestroyImmediate(canvas);
    }
}

// Runs a step of a test within a frame, where a destroyed component stays until the frame ends.
class InFrame : public Component {
public:
    std::function<void()> run;
    // The function is emptied after its call, so it runs in a single frame even if the component
    // stays on its object for more.
    void Update() override {
        if (run) run();
        run = nullptr;
    }
};

// The scale factor is asked for every frame and kept between asks: each change to what it
// depends on, made on one canvas in turn, shows in the next answer.
TEST_F(UiTest, ScaleFactorFollowsTheScreenTheScalerAndItsRemoval) {
    GameObject* go = MakeCanvas();
    auto* canvas = go->GetComponent<Canvas>();
    auto* scaler = go->GetComponent<CanvasScaler>();
    // This value counts only while the object has no enabled scaler. It differs from the scalers'
    // factors, so a 3 below shows that the canvas fell back to it.
    canvas->scaleFactor = 3;
    // A scaler in this mode ignores the screen and gives its own factor, which makes it easy to
    // tell which scaler answered.
    auto AddFixedScaler = [go](float factor) {
        auto* fixed = go->AddComponent<CanvasScaler>();
        fixed->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        fixed->scaleFactor = factor;
        return fixed;
    };
    CanvasScaler* second = nullptr;
    float inFrameFactor = 0;
    struct Change {
        const char* what;
        std::function<void()> apply;
        float factor;
    };
    // The order matters, because each change works on the state the earlier ones left. The match
    // of 1 set in the third entry, for example, still holds when the reference becomes 540 x 960,
    // so the factor is 2340 / 960 = 2.4375.
    const Change changes[] = {
        {"the reference screen", [] {}, 1},
        {"a smaller screen", [] { Screen::SetSize(540, 960); }, 0.5f},
        {"matching the height of a taller screen",
         [&] {
             Screen::SetSize(1080, 2340);
             scaler->matchWidthOrHeight = 1;
         },
         2340.f / 1920},
        {"a reference of its own",
         [&] {
             scaler->referenceResolution = {540, 960};
         },
         2340.f / 960},
        {"the scaler disabled", [&] { scaler->SetEnabled(false); }, 3},
        {"the scaler enabled", [&] { scaler->SetEnabled(true); }, 2340.f / 960},
        {"a second scaler, behind the first", [&] { second = AddFixedScaler(2); }, 2340.f / 960},
        {"the first destroyed within a frame, not yet gone",
         [&] {
             auto* probe = go->AddComponent<InFrame>();
             probe->run = [&] {
                 // Destroy leaves the scaler on the object until the frame ends. The factor is
                 // asked for in the same Update, when the doomed scaler is still first in line and
                 // must already be passed over for the second one.
                 Destroy(scaler);
                 inFrameFactor = canvas->ScaleFactor();
             };
             Step();
             // The probe has done its work by now; it is removed so that the later changes see
             // only scalers and the canvas.
             DestroyImmediate(probe);
             EXPECT_FLOAT_EQ(inFrameFactor, 2) << "within the frame";
         },
         2},
        {"none left",
         [&] {
             // The other scaler went in the change before, so after this frame the canvas is back
             // to its own factor of 3.
             Destroy(second);
             Step();
         },
         3},
        {"a new scaler", [&] { AddFixedScaler(4); }, 4},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), change.factor) << change.what;
    }
}

TEST_F(UiTest, ScreenSizeChangesRelayoutTheCanvas) {
    GameObject* canvas = MakeCanvas();
    // The anchors set below span the full width at the top edge, and a size delta of 0 in x adds
    // nothing to that span, so the bar is as wide as the canvas.
    GameObject* bar = MakeRect("bar", canvas, {0, 0}, {0, 100});
    RT(bar)->SetAnchorMin({0, 1});
    RT(bar)->SetAnchorMax({1, 1});
    RT(bar)->SetPivot({0.5f, 1});
    Step();
    EXPECT_FLOAT_EQ(RT(bar)->rect().width, 1080);
    Screen::SetSize(1080, 2340);
    // The new screen size reaches the layout in the next frame. The screen's width did not change,
    // so the bar keeps its 1080 units.
    Step();
    EXPECT_FLOAT_EQ(RT(bar)->rect().width, 1080);
    Vector2 pixel;
    // The pivot is at the middle of the top edge, so the bar's position is a point on that edge
    // and its pixel y must be 0.
    ASSERT_TRUE(RectTransformUtility::WorldToPixel(*RT(bar), RT(bar)->position(), pixel));
    EXPECT_NEAR(pixel.y, 0, 1e-3f);  // still at the top edge of the taller screen
}

TEST_F(UiTest, SafeAreaIsTheWholeScreenUntilSet) {
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetSize(1080, 2340);
    // With no area set, the answer follows the screen size instead of keeping the first one.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));
    // Leaves out 60 pixels at each end of the height: 60 + 2220 + 60 = 2340.
    Screen::SetSafeArea(Rect(0, 60, 1080, 2220));
    EXPECT_EQ(Screen::safeArea().height, 2220);
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea().height, 2340);
}

TEST_F(UiTest, WorldCanvasStaysWhereItsTransformPutsItUnderTheCamera) {
    GameObject* cameraGo = GameObject::Create("Main Camera");
    cameraGo->transform()->SetPosition({3, 4, -10});
    Camera* camera = cameraGo->AddComponent<Camera>();
    camera->orthographicSize = 5;

    // A 100 x 50 label scaled to one world unit wide, standing at (5, 2) in the world.
    GameObject* label = GameObject::Create("label", RectType());
    // In this mode the canvas keeps the size and place given below instead of being fitted to the
    // screen, which the checks after the first Step confirm.
    label->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    RT(label)->SetSizeDelta({100, 50});
    label->transform()->SetPosition({5, 2, 0});
    label->transform()->SetLocalScale({0.01f, 0.01f, 1});
    GameObject* icon = MakeImage("icon", label, {0, 0}, {100, 50});
    Step();
    EXPECT_EQ(RT(label)->rect().width, 100) << "not laid over the screen";
    EXPECT_EQ(label->transform()->position(), Vector3(5, 2, 0));

    // Its centre is drawn where the camera shows the world point (5, 2); moving the camera moves
    // it.
    int clicks = 0;
    icon->AddComponent<Button>()->onClick += [&] { ++clicks; };
    // An orthographic size of 5 shows 10 units over 1920 pixels, or 192 pixels per unit. From (3,
    // 4) the point (5, 2) is 2 to the right and 2 down, so it falls on pixel (924, 1344). From (6,
    // 1) it is 1 to the left and 1 up, on pixel (348, 768).
    for (Vector3 cameraAt : {Vector3(3, 4, -10), Vector3(6, 1, -10)}) {
        cameraGo->transform()->SetPosition(cameraAt);
        Step();
        Vector2 pixel;
        ASSERT_TRUE(RectTransformUtility::CenterPixel(*RT(icon), pixel));
        Vector3 expected = camera->WorldToScreenPoint({5, 2, 0});
        EXPECT_NEAR(pixel.x, expected.x, 1e-2f);
        EXPECT_NEAR(pixel.y, expected.y, 1e-2f);
        // Pointer events reach it there.
        int before = clicks;
        Click(pixel.x, pixel.y);
        EXPECT_EQ(clicks, before + 1);
    }
}

TEST_F(UiTest, CameraCanvasLinesUpWithTheWorld) {
    GameObject* cameraGo = GameObject::Create("Main Camera");
    cameraGo->transform()->SetPosition({3, 4, -10});
    Camera* camera = cameraGo->AddComponent<Camera>();
    camera->orthographicSize = 5;

    GameObject* canvas = MakeCanvas("TopCanvas");
    canvas->GetComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    // With anchors and pivot at the top-right corner, the right edge is at 1080 - 40 = 1040 and
    // the top edge at 60. Half of the 80 pixel size further in is the centre, (1000, 100).
    GameObject* icon = MakeImage("coinIcon", canvas, {-40, -60}, {80, 80});
    RT(icon)->SetAnchorMin({1, 1});
    RT(icon)->SetAnchorMax({1, 1});
    RT(icon)->SetPivot({1, 1});
    Step();

    // The icon's centre is at pixel (1000, 100); a world object sent to the icon's world
    // position is drawn there by the camera.
    Vector3 centre = RT(icon)->TransformPoint({RT(icon)->rect().center(), 0});
    Vector3 screen = camera->WorldToScreenPoint(centre);
    EXPECT_NEAR(screen.x, 1000, 1e-2f);
    EXPECT_NEAR(screen.y, 100, 1e-2f);
    // The canvas plane stands 100 units in front of the camera, which itself is at z = -10.
    EXPECT_NEAR(centre.z, -10 + 100, 1e-3f);

    // The canvas follows the camera.
    cameraGo->transform()->SetPosition({10, -2, -10});
    // The canvas is placed again during a frame, so this step must come between moving the camera
    // and reading the icon's world position.
    Step();
    centre = RT(icon)->TransformPoint({RT(icon)->rect().center(), 0});
    screen = camera->WorldToScreenPoint(centre);
    EXPECT_NEAR(screen.x, 1000, 1e-2f);
    EXPECT_NEAR(screen.y, 100, 1e-2f);

    // Pointer events reach it at the same pixels.
    Vector2 pixel;
    ASSERT_TRUE(RectTransformUtility::CenterPixel(*RT(icon), pixel));
    EXPECT_NEAR(pixel.x, 1000, 1e-2f);
    EXPECT_NEAR(pixel.y, 100, 1e-2f);
    int clicks = 0;
    icon->AddComponent<Button>()->onClick += [&] { ++clicks; };
    Click(pixel.x, pixel.y);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, WorldPointUnderAUiObjectIsWhereTheCameraShowsIt) {
    GameObject* cameraGo = GameObject::Create("Main Camera");
    Camera* camera = cameraGo->AddComponent<Camera>();
    GameObject* canvas = MakeCanvas("TopCanvas");
    // Centred 40 px left of and 60 px below the top-right corner: pixel (1040, 60).
    GameObject* icon = MakeImage("coinIcon", canvas, {-40, -60}, {80, 80});
    RT(icon)->SetAnchorMin({1, 1});
    RT(icon)->SetAnchorMax({1, 1});

    struct Case {
        Canvas::RenderMode mode;
        Vector3 cameraAt;
        float size;
    };
    // The overlay cases vary the camera's place and size while the canvas stays put on the screen;
    // the last case checks a canvas that is itself placed by the camera.
    for (const Case& c : {Case{Canvas::RenderMode::ScreenSpaceOverlay, {0, 0, -10}, 12},
                          Case{Canvas::RenderMode::ScreenSpaceOverlay, {7, -30, -10}, 12},
                          Case{Canvas::RenderMode::ScreenSpaceOverlay, {-3, 4, -10}, 5},
                          Case{Canvas::RenderMode::ScreenSpaceCamera, {7, -30, -10}, 8}}) {
        canvas->GetComponent<Canvas>()->renderMode = c.mode;
        cameraGo->transform()->SetPosition(c.cameraAt);
        camera->orthographicSize = c.size;
        Step();
        // The orthographic size is half the visible height. For size 12 a pixel is 24 / 1920 =
        // 0.0125 units, so with the camera at (0, 0) the icon is over (500 * 0.0125, 900 * 0.0125)
        // = (6.25, 11.25).
        const float unitsPerPixel = 2 * c.size / 1920;
        const Vector3 world = RectTransformUtility::WorldPointUnder(*icon->transform());
        const std::string label =
            "mode " + std::to_string(static_cast<int>(c.mode)) + " size " + std::to_string(c.size);
        EXPECT_NEAR(world.x, c.cameraAt.x + (1040 - 540) * unitsPerPixel, 1e-3f) << label;
        // The screen's centre is at y = 960 and pixel y grows downwards, so a smaller pixel y
        // means a larger world y.
        EXPECT_NEAR(world.y, c.cameraAt.y + (960 - 60) * unitsPerPixel, 1e-3f) << label;
        // The point is given on the plane z = 0, whatever the depth of the canvas or the camera.
        EXPECT_EQ(world.z, 0) << label;
        const Vector3 shown = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(shown.x, 1040, 1e-2f) << label;
        EXPECT_NEAR(shown.y, 60, 1e-2f) << label;
        // And back: the canvas point over that world point is the icon's own position.
        const Vector3 back = RectTransformUtility::CanvasPointOver(*icon->transform(), world);
        const Vector3 iconAt = icon->transform()->position();
        EXPECT_NEAR(back.x, iconAt.x, 1e-2f) << label;
        EXPECT_NEAR(back.y, iconAt.y, 1e-2f) << label;
    }
}

TEST_F(UiTest, WorldPointUnderAWorldObjectOrWithoutCameraIsItsPosition) {
    GameObject* coin = GameObject::Create("coin");
    coin->transform()->SetPosition({3, -4, 1});
    GameObject* icon = MakeImage("coinIcon", MakeCanvas(), {100, 200}, {80, 80});
    Step();
    // The coin is under no canvas, so its position is already a world point and comes back with
    // its z of 1 kept. The same must hold once there is a camera.
    EXPECT_EQ(RectTransformUtility::WorldPointUnder(*coin->transform()), Vector3(3, -4, 1));
    // Nothing to look through: the canvas's own world position is all there is.
    EXPECT_EQ(RectTransformUtility::WorldPointUnder(*icon->transform()),
              icon->transform()->position());

    GameObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 12;
    Step();
    EXPECT_EQ(RectTransformUtility::WorldPointUnder(*coin->transform()), Vector3(3, -4, 1));
}

TEST_F(UiTest, PrefabNodesDescribeUiComponents) {
    engine::PrefabBuilder builder("Ui.prefab.json");
    // References are written as paths from the node that holds them: ".." is the tab's parent,
    // "check" a child of the tab and "content" a child of the scroll node. Some of them name nodes
    // that come later in the text.
    auto templ = builder.Build(nlohmann::json::parse(R"({
        "name": "Canvas",
        "rect": {},
        "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera", "sortingOrder": 3},
                       {"type": "CanvasScaler", "matchWidthOrHeight": 1},
                       {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
        "children": [
            {"name": "ring", "rect": {"sizeDelta": [100, 100]},
             "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0.5}]},
            {"name": "bar", "rect": {"sizeDelta": [100, 100]},
             "components": [{"type": "Image", "color": "#FF0000", "raycastTarget": false},
                            {"type": "Button", "interactable": false,
                             "colors": {"pressedColor": [0.5, 0.5, 0.5]}}]},
            {"name": "label", "rect": {},
             "components": [{"type": "Text", "text": "Hi", "fontSize": 40,
                             "alignment": "MiddleCenter", "horizontalOverflow": "Overflow"}]},
            {"name": "row", "rect": {},
             "components": [{"type": "HorizontalLayoutGroup", "spacing": 4,
                             "padding": {"left": 5, "top": 2}, "childAlignment": "LowerRight"}]},
            {"name": "scroll", "rect": {},
             "components": [{"type": "ScrollRect", "content": "content", "vertical": false,
                             "movementType": "Clamped"}],
             "children": [{"name": "content", "rect": {}}]},
            {"name": "tabs", "rect": {},
             "components": [{"type": "ToggleGroup", "allowSwitchOff": true}],
             "children": [{"name": "tab", "rect": {},
                           "components": [{"type": "Toggle", "isOn": false, "group": "..",
                                           "graphic": "check"}],
                           "children": [{"name": "check", "rect": {},
                                         "components": [{"type": "Image"}]}]}]}
        ]
    })"));
    // The message is only put together when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(builder.Errors().empty()) << builder.Errors().front();
    GameObject& root = *templ;
    auto* canvas = root.GetComponent<Canvas>();
    EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_EQ(root.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);
    EXPECT_FALSE(root.GetComponent<CanvasGroup>()->blocksRaycasts);
    auto find = [&](const char* path) { return root.transform()->Find(path)->gameObject(); };
    EXPECT_EQ(find("ring")->GetComponent<Image>()->type, ImageType::Filled);
    EXPECT_EQ(find("ring")->GetComponent<Image>()->fillAmount(), 0.5f);
    Image* bar = find("bar")->GetComponent<Image>();
    // Neither colour in the JSON gives an alpha, and both the hex form and the three-number form
    // must come out with an alpha of 1.
    EXPECT_EQ(bar->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(bar->raycastTarget);
    Button* button = find("bar")->GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    Text* label = find("label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Hi");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->horizontalOverflow, Text::HorizontalWrapMode::Overflow);
    auto* row = find("row")->GetComponent<HorizontalLayoutGroup>();
    EXPECT_EQ(row->padding.left, 5);
    EXPECT_EQ(row->padding.top, 2);
    EXPECT_EQ(row->childAlignment, TextAnchor::LowerRight);
    auto* scroll = find("scroll")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.Get(), find("scroll/content")->transform());
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    auto* tab = find("tabs/tab")->GetComponent<Toggle>();
    EXPECT_FALSE(tab->isOn());
    // The group is compared by address: the path has to lead to the very component on "tabs", not
    // to an equal one.
    EXPECT_EQ(tab->group(), find("tabs")->GetComponent<ToggleGroup>());
    EXPECT_EQ(tab->graphic.Get(), find("tabs/tab/check")->GetComponent<Image>());

    // A copy placed in the scene keeps its references inside the copy.
    GameObject* copy = Instantiate(root);
    auto* copiedScroll =
        copy->transform()->Find("scroll")->gameObject()->GetComponent<ScrollRect>();
    // The copy's content must be its own child. Pointing at the template's node would let the copy
    // scroll an object outside the scene.
    EXPECT_EQ(copiedScroll->content.Get(), copy->transform()->Find("scroll/content"));
}

TEST_F(UiTest, BadUiFieldsAreReported) {
    engine::PrefabBuilder builder("Bad.prefab.json");
    builder.Build(nlohmann::json::parse(R"({
        "name": "x", "rect": {},
        "components": [{"type": "Image", "fillMethod": "Sideways"},
                       {"type": "HorizontalLayoutGroup", "padding": [1, 2]}]
    })"));
    // One bad field does not stop the build, so both are reported, in the order of the components.
    // The count is asserted because the lines below index the list.
    ASSERT_EQ(builder.Errors().size(), 2u);
    EXPECT_NE(builder.Errors()[0].find("Image.fillMethod"), std::string::npos)
        << builder.Errors()[0];
    // For an unknown enum name the message also lists names that would be accepted, Radial360
    // among them.
    EXPECT_NE(builder.Errors()[0].find("Radial360"), std::string::npos) << builder.Errors()[0];
    // Padding is an object with named sides, as in the prefab test above, so a plain array is
    // refused.
    EXPECT_NE(builder.Errors()[1].find("HorizontalLayoutGroup.padding"), std::string::npos)
        << builder.Errors()[1];
}

TEST_F(UiTest, CanvasNeedsARectTransform) {
    // The capture has to exist before the component is added, because the message is logged while
    // adding it.
    LogCapture capture;
    GameObject* go = GameObject::Create("plain");
    go->AddComponent<Canvas>();
    EXPECT_TRUE(capture.Contains("Canvas on 'plain' needs a RectTransform"));
    Step();  // and nothing breaks
}

}  // namespace
}  // namespace ui_test
