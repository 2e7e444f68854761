/*
 * Tests draw small scenes and compare single pixels, world boxes and frame counters with values
 * worked out by hand. Most use the fixture's 200 × 200 target, where a world point (x, y) lands on
 * pixel (100 + 20x, 100 - 20y); the last two build their own engine around a backend that keeps no
 * pixels. Visibility flags, counters and pixels describe the last frame, so each change is
 * followed by a Frame before they are checked. Project settings and screen size outlive an engine,
 * so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

using SpriteRendering = RenderFixture;

TEST_F(SpriteRendering, SpriteCoversItsWorldRectangleOnScreen) {
    // A 2 × 1 unit sprite at (1, 2): 40 × 20 pixels centred on (120, 60).
    AddSprite("box", SolidSprite(kRed, 2, 1), {1, 2, 0});
    Frame();
    EXPECT_TRUE(Near(At(120, 60), kRed));
    // The box covers x 100 to 140 and y 50 to 70. The probes lie 2 pixels inside two opposite
    // corners and 3 pixels outside each edge, clear of rounding at the border.
    EXPECT_TRUE(Near(At(102, 52), kRed));
    EXPECT_TRUE(Near(At(138, 68), kRed));
    EXPECT_TRUE(Near(At(97, 60), kBackground));
    EXPECT_TRUE(Near(At(143, 60), kBackground));
    EXPECT_TRUE(Near(At(120, 47), kBackground));
    EXPECT_TRUE(Near(At(120, 73), kBackground));
}

TEST_F(SpriteRendering, PivotPixelsPerUnitScaleAndRotationPlaceTheSprite) {
    // Pivot at the bottom-left corner: the sprite grows right and up from the object.
    auto corner = Sprite::Create(Solid(20, 20, kGreen), {0, 0}, 20.f);
    // 20 pixels at 20 a unit make one unit, so the square covers x 100 to 120 and y 80 to 100 on
    // screen.
    AddSprite("corner", corner, {0, 0, 0});
    // A 2 × 0.5 bar turned a quarter about z stands upright at x = -3.
    SpriteRenderer* bar = AddSprite("bar", SolidSprite(kBlue, 2, 0.5f), {-3, 0, 0});
    // Its centre is pixel (40, 100). Upright it covers x 35 to 45 and y 80 to 120; lying flat it
    // would have reached x = 60 and covered the probe at (58, 100).
    bar->transform()->SetLocalRotation(QuaternionFromZ(90));
    // Scaled twice: 2 units wide.
    SpriteRenderer* big = AddSprite("big", SolidSprite(kRed, 1, 1), {3, -3, 0});
    // Centred on (160, 160), the box now reaches 180. Unscaled it would end at 170, short of the
    // probe at 178.
    big->transform()->SetLocalScale({2, 2, 1});
    Frame();
    EXPECT_TRUE(Near(At(110, 90), kGreen));
    EXPECT_TRUE(Near(At(90, 90), kBackground));
    EXPECT_TRUE(Near(At(110, 110), kBackground));
    EXPECT_TRUE(Near(At(40, 80), kBlue));         // 1 unit above the bar's centre
    EXPECT_TRUE(Near(At(58, 100), kBackground));  // 0.9 units to its right
    EXPECT_TRUE(Near(At(178, 178), kRed));        // 0.9 units from the centre of the 2-unit box
}

TEST_F(SpriteRendering, SortingLayerThenOrderThenCreationDecideWhatIsOnTop) {
    auto settings = std::filesystem::temp_directory_path() /
                    ("render_sorting_" + std::to_string(::getpid()) + ".json");
    // Layers are listed from bottom to top. The temporary stream closes at the end of the
    // statement, so Load sees the whole file.
    std::ofstream(settings) << R"({"sortingLayers": ["Default", "Top"]})";
    ASSERT_TRUE(ProjectSettings::Load(settings));

    // Column 1: order decides against creation.
    AddSprite("high", SolidSprite(kRed), {-3, 0, 0}, 5);
    // Created later, yet order 1 keeps it under the red sprite's order 5.
    AddSprite("low", SolidSprite(kBlue), {-3, 0, 0}, 1);
    // Column 2: equal order, the newer one on top.
    AddSprite("older", SolidSprite(kRed), {0, 0, 0}, 2);
    AddSprite("newer", SolidSprite(kGreen), {0, 0, 0}, 2);
    // Column 3: a higher sorting layer beats any order.
    SpriteRenderer* top = AddSprite("top", SolidSprite(kWhite), {3, 0, 0}, -100);
    top->sortingLayerName = "Top";
    // Both its order, 100 against -100, and its later creation favour this sprite, so the layer
    // alone can put the white one on top.
    AddSprite("default", SolidSprite(kBlue), {3, 0, 0}, 100);
    Frame();
    EXPECT_TRUE(Near(At(40, 100), kRed));
    EXPECT_TRUE(Near(At(100, 100), kGreen));
    EXPECT_TRUE(Near(At(160, 100), kWhite));

    top->sortingLayerName = "Default";  // back on the same layer: order -100 goes under
    Frame();
    EXPECT_TRUE(Near(At(160, 100), kBlue));
    // The settings are process-wide; without this, later tests would run with this test's layers.
    ProjectSettings::ResetToDefaults();
    std::filesystem::remove(settings);
}

TEST_F(SpriteRendering, SortingLayersAfterUiDrawOverTheUi) {
    auto settings = std::filesystem::temp_directory_path() /
                    ("render_over_ui_" + std::to_string(::getpid()) + ".json");
    std::ofstream(settings) << R"({"sortingLayers": ["Default", "Effect", "UI", "Top"]})";
    ASSERT_TRUE(ProjectSettings::Load(settings));
    // Matches the UI's screen to the render target, so the stretched panel covers all of its
    // pixels.
    Screen::SetSize(kSize, kSize);

    // A red panel over the whole screen; a blue sprite on "Effect" and a white one on "Top".
    GameObject* canvas = GameObject::Create("Canvas", *ComponentRegistry::Find("RectTransform"));
    canvas->AddComponent<Canvas>();
    GameObject* panel =
        GameObject::Create("panel", *ComponentRegistry::Find("RectTransform"), canvas->transform());
    auto* rect = static_cast<RectTransform*>(panel->transform());
    // Anchors at opposite corners of the parent with no size delta make the panel as large as the
    // canvas.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    panel->AddComponent<Image>()->color = Color{1, 0, 0, 1};
    // "Effect" comes before "UI" in the list, so the panel covers this sprite. "Top" comes after
    // it, so the next sprite is drawn over the panel.
    AddSprite("under", SolidSprite(kBlue), {-3, 0, 0})->sortingLayerName = "Effect";
    AddSprite("over", SolidSprite(kWhite), {3, 0, 0})->sortingLayerName = "Top";
    Frame();
    EXPECT_TRUE(Near(At(40, 100), kRed));
    EXPECT_TRUE(Near(At(160, 100), kWhite));
    // The sprite hidden under the panel still counts as drawn: lying inside the view is what
    // matters, not being covered.
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawn, 2);

    ProjectSettings::ResetToDefaults();
    Screen::Reset();
    std::filesystem::remove(settings);
}

TEST_F(SpriteRendering, FlipMirrorsThePictureAboutThePivot) {
    // Left half red, right half green; top row blue.
    std::vector<uint8_t> rgba(20 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Row 0 is the top of the picture. Three blue rows become 6 screen pixels, so the
            // unflipped sprite, y 50 to 70, is blue from 50 to 56.
            Rgba c = y < 3 ? kBlue : x < 10 ? kRed : kGreen;
            uint8_t* p = &rgba[(y * 20 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    auto sprite =
        Sprite::Create(std::make_shared<Texture>(20, 10, std::move(rgba)), {0.5f, 0.5f}, 10.f);
    SpriteRenderer* plain = AddSprite("plain", sprite, {-2.5f, 2, 0});
    SpriteRenderer* flippedX = AddSprite("flipX", sprite, {2.5f, 2, 0});
    flippedX->flipX = true;
    SpriteRenderer* flippedY = AddSprite("flipY", sprite, {-2.5f, -2, 0});
    flippedY->flipY = true;
    Frame();
    // plain: centre (50, 60), 40 × 20 pixels.
    EXPECT_TRUE(Near(At(40, 64), kRed));
    EXPECT_TRUE(Near(At(60, 64), kGreen));
    EXPECT_TRUE(Near(At(50, 52), kBlue));
    // flipX: centre (150, 60).
    EXPECT_TRUE(Near(At(140, 64), kGreen));
    EXPECT_TRUE(Near(At(160, 64), kRed));
    EXPECT_TRUE(Near(At(150, 52), kBlue));
    // flipY: centre (50, 140); blue at the bottom now.
    EXPECT_TRUE(Near(At(50, 148), kBlue));
    // Flipped in y, the sprite spans 130 to 150 with blue from 144 down. Left and right stay as
    // they were, so the left half is still red.
    EXPECT_TRUE(Near(At(40, 136), kRed));
    (void)plain;
}

TEST_F(SpriteRendering, ColourAndMaterialsTintDarkenAndMakeSilhouettes) {
    auto white = SolidSprite(kWhite);
    struct Case {
        const char* name;
        Color color;
        Color tint;
        float darken;
        bool silhouette;
        Rgba expected;
    };
    // The sprite is white, so the result shows the renderer's colour and the material alone.
    // Darkening green by 0.5 gives 255 * 0.5 = 127.5, about 128.
    const Case cases[] = {
        {"colour", {0, 0, 1, 1}, Color::White(), 0, false, kBlue},
        {"tint", Color::White(), {1, 0, 0, 1}, 0, false, kRed},
        {"darken", {0, 1, 0, 1}, Color::White(), 0.5f, false, {0, 128, 0, 255}},
        // Half-transparent black over the background: half its brightness.
        {"half alpha", {0, 0, 0, 0.5f}, Color::White(), 0, false, {5, 10, 15, 255}},
    };
    float x = -4;
    std::vector<SpriteRenderer*> renderers;
    for (const Case& c : cases) {
        SpriteRenderer* r = AddSprite(c.name, white, {x, 0, 0});
        r->color = c.color;
        auto m = std::make_shared<Material>();
        m->tint = c.tint;
        m->darken = c.darken;
        m->silhouette = c.silhouette;
        r->material = m;
        renderers.push_back(r);
        // Two units are 40 pixels, so case i is centred on pixel 20 + 40 * i, where the check
        // after the frame looks. The shadow takes the next place, 180.
        x += 2;
    }
    // A silhouette keeps the shape but takes the tint's colour, whatever the picture's colour.
    SpriteRenderer* shadow = AddSprite("shadow", SolidSprite(kRed), {4, 0, 0});
    auto shadowMaterial = std::make_shared<Material>();
    // Plain tinting would multiply red by blue and give black; blue on screen shows that the
    // picture's colour was replaced.
    shadowMaterial->tint = {0, 0, 1, 1};
    shadowMaterial->silhouette = true;
    shadow->material = shadowMaterial;
    Frame();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(Near(At(20 + 40 * static_cast<int>(i), 100), cases[i].expected))
            << cases[i].name;
    EXPECT_TRUE(Near(At(180, 100), kBlue));

    // ColorTarget drives the renderer's colour.
    ColorTarget& target = *renderers[0];
    // With alpha at zero the sprite vanishes and the background shows through.
    target.SetAlpha(0);
    Frame();
    EXPECT_TRUE(Near(At(20, 100), kBackground));
}

TEST_F(SpriteRendering, SlicedSpriteKeepsItsBordersAndTiledRepeats) {
    // 30 × 30 pixels: a 10-pixel red frame around a green middle.
    std::vector<uint8_t> rgba(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // The outer 10 pixels on each side are the frame, the same width as the border given
            // to the sprite below.
            bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            uint8_t* p = &rgba[(y * 30 + x) * 4];
            p[0] = frame ? 255 : 0, p[1] = frame ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    auto sprite = Sprite::Create(std::make_shared<Texture>(30, 30, std::move(rgba)),
                                 SpriteRect{0, 0, 30, 30}, {0.5f, 0.5f}, 10.f, {10, 10, 10, 10});
    SpriteRenderer* sliced = AddSprite("sliced", sprite, {0, 0, 0});
    sliced->drawMode = SpriteDrawMode::Sliced;
    // The sprite covers x 20 to 180 and y 60 to 140. If the whole picture were stretched instead,
    // the left frame would be 160 / 3, about 53 pixels wide, and the probe at x = 45 would be red.
    sliced->size = {8, 4};  // 160 × 80 pixels; borders stay 1 unit = 20 pixels
    Frame();
    EXPECT_TRUE(Near(At(25, 100), kRed));    // left border, 5 px in
    EXPECT_TRUE(Near(At(45, 100), kGreen));  // just inside it
    EXPECT_TRUE(Near(At(155, 100), kGreen));
    EXPECT_TRUE(Near(At(175, 100), kRed));
    EXPECT_TRUE(Near(At(100, 65), kRed));  // top border
    EXPECT_TRUE(Near(At(100, 85), kGreen));
    EXPECT_TRUE(Near(At(10, 100), kBackground));

    sliced->drawMode = SpriteDrawMode::Tiled;
    // The area is x 40 to 160, so the tiles meet at x = 100, with 20 pixels of frame on either
    // side. A single stretched picture would be green there.
    sliced->size = {6, 3};  // two tiles across (3 units each), one down
    Frame();
    EXPECT_TRUE(Near(At(70, 100), kGreen));   // middle of the first tile
    EXPECT_TRUE(Near(At(130, 100), kGreen));  // middle of the second
    EXPECT_TRUE(Near(At(100, 100), kRed));    // where the tiles' frames meet
}

TEST_F(SpriteRendering, LineRendererDrawsAWideLineInWorldOrLocalSpace) {
    GameObject* go = GameObject::Create("line");
    auto* line = go->AddComponent<LineRenderer>();
    line->positions = {{-4, 0, 0}, {0, 0, 0}, {0, 4, 0}};
    // Equal widths give a constant thickness: the first leg covers y 95 to 105, so 103 is inside
    // and 108 outside.
    line->startWidth = line->endWidth = 0.5f;  // 10 pixels
    line->SetColor({0, 1, 0, 1});
    Frame();
    EXPECT_TRUE(Near(At(40, 100), kGreen));
    EXPECT_TRUE(Near(At(40, 103), kGreen));
    EXPECT_TRUE(Near(At(40, 108), kBackground));
    EXPECT_TRUE(Near(At(100, 40), kGreen));   // the second leg goes up
    EXPECT_TRUE(Near(At(100, 101), kGreen));  // the joint is filled
    EXPECT_TRUE(Near(At(160, 100), kBackground));

    // Local space follows the object.
    line->useWorldSpace = false;
    // The points are now offsets from the object. Two units down move the first leg 40 pixels,
    // from y = 100 to y = 140.
    go->transform()->SetPosition({0, -2, 0});
    Frame();
    EXPECT_TRUE(Near(At(40, 140), kGreen));
    EXPECT_TRUE(Near(At(40, 100), kBackground));

    // All points at one place draw nothing (a laser switched off).
    line->positions = {{0, 0, 0}, {0, 0, 0}};
    Frame();
    // Pixel (100, 140) is where the object and both points now are, so even a dot left by a line
    // of no length would be seen.
    EXPECT_TRUE(Near(At(100, 140), kBackground));
}

TEST_F(SpriteRendering, RenderersOutsideTheViewAreNotDrawnAndNotVisible) {
    SpriteRenderer* inside = AddSprite("inside", SolidSprite(kRed), {0, 0, 0});
    // The view spans x from -5 to 5, so x = 20 is well outside it.
    SpriteRenderer* outside = AddSprite("outside", SolidSprite(kRed), {20, 0, 0});
    SpriteRenderer* hidden = AddSprite("hidden", SolidSprite(kGreen), {0, 3, 0});
    hidden->gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(inside->isVisible());
    EXPECT_FALSE(outside->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(Near(At(100, 40), kBackground));
    // The inactive object is not counted at all. The one out of view is counted as a renderer but
    // not as drawn.
    EXPECT_EQ(RenderSystem::Get().LastFrame().renderers, 2);
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawn, 1);

    // Moving the camera brings it into view.
    cameraObject->transform()->SetPosition({20, 0, -10});
    Frame();
    EXPECT_TRUE(outside->isVisible());
    EXPECT_FALSE(inside->isVisible());
    EXPECT_TRUE(Near(At(100, 100), kRed));
}

// A renderer's world box is kept from frame to frame: every change of its own box or of a
// transform on the way up must show.
TEST_F(SpriteRendering, BoundsFollowChangesAboveTheRendererAndOfItsSprite) {
    GameObject* grandparent = GameObject::Create("grandparent");
    GameObject* parent = GameObject::Create("parent", grandparent->transform());
    SpriteRenderer* r = AddSprite("s", SolidSprite(kRed, 2, 1), {0, 0, 0});
    r->transform()->SetParent(parent->transform(), false);
    r->transform()->SetLocalPosition({1, 0, 0});
    // The box is asked for before a frame has run, so it is worked out on demand. Asking after
    // each step below also leaves a kept box that the next change must make stale.
    ExpectBox(r->bounds(), {0, -0.5f}, {2, 0.5f});
    Frame();
    EXPECT_TRUE(r->isVisible());

    parent->transform()->SetLocalPosition({0, 3, 0});
    // The parent's move lifts the centre to (1, 3).
    ExpectBox(r->bounds(), {0, 2.5f}, {2, 3.5f});
    grandparent->transform()->SetLocalRotation(QuaternionFromZ(90));
    // A quarter turn about the origin takes the centre (1, 3) to (-3, 1) and swaps the box's
    // sides: 1 wide, 2 high.
    ExpectBox(r->bounds(), {-3.5f, 0}, {-2.5f, 2});
    grandparent->transform()->SetLocalScale({2, 2, 1});
    // The grandparent's scale doubles the distance from the origin as well as the size.
    ExpectBox(r->bounds(), {-7, 0}, {-5, 4});
    grandparent->transform()->SetLocalScale({1, 1, 1});
    grandparent->transform()->SetLocalRotation(QuaternionFromZ(0));

    r->drawMode = SpriteDrawMode::Sliced;
    r->size = {4, 2};
    // A sliced sprite takes its extent from `size`: 4 × 2 around (1, 3) gives x -1 to 3 and y 2 to
    // 4.
    ExpectBox(r->bounds(), {-1, 2}, {3, 4});
    r->drawMode = SpriteDrawMode::Simple;
    r->sprite = Sprite::Create(Solid(10, 10, kRed), {0, 0}, 10.f);  // pivot at its corner
    // In Simple mode `size` no longer counts. The new sprite is one unit each way and grows right
    // and up from (1, 3).
    ExpectBox(r->bounds(), {1, 3}, {2, 4});
    r->flipX = true;
    // Flipping mirrors about the pivot, not the centre of the picture, so the box moves to the
    // left of x = 1.
    ExpectBox(r->bounds(), {0, 3}, {1, 4});

    // Out of the view through a move of its parent only: no longer drawn.
    parent->transform()->SetLocalPosition({20, 0, 0});
    Frame();
    EXPECT_FALSE(r->isVisible());
    // The object is now at (21, 0); still flipped, its box lies to the left of that, x 20 to 21.
    ExpectBox(r->bounds(), {20, 0}, {21, 1});
}

// A copy keeps no box of the original's: it has its own place.
TEST_F(SpriteRendering, ACopyWorksOutItsOwnBounds) {
    SpriteRenderer* original = AddSprite("original", SolidSprite(kRed), {0, 0, 0});
    // Fills the original's kept box before the copy is made, so that there is a box the copy could
    // wrongly carry over.
    ExpectBox(original->bounds(), {-0.5f, -0.5f}, {0.5f, 0.5f});
    GameObject* copy =
        Instantiate(*original->gameObject(), Vector3(3, 0, 0), Quaternion(1, 0, 0, 0));
    ExpectBox(copy->GetComponent<SpriteRenderer>()->bounds(), {2.5f, -0.5f}, {3.5f, 0.5f});
    // Moving the copy must not disturb the original's box either.
    ExpectBox(original->bounds(), {-0.5f, -0.5f}, {0.5f, 0.5f});
}

TEST_F(SpriteRendering, SpritesSharingATextureAreOneDrawCall) {
    auto sprite = SolidSprite(kRed);
    // The ten sprites share one texture and sort next to each other, so they can go into a single
    // batch.
    for (int i = 0; i < 10; ++i) AddSprite("s", sprite, {-4.f + i * 0.8f, 0, 0});
    Frame();
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawCalls, 1);
    // SolidSprite makes a new texture here, and a batch cannot span two textures. Created last at
    // equal order, this sprite follows the ten and does not split them.
    AddSprite("other", SolidSprite(kBlue), {0, 2, 0});
    Frame();
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawCalls, 2);
}

TEST_F(SpriteRendering, OverlaysDrawAfterTheWorldInTheirOrder) {
    // Order 1000 ranks it among the world's renderers and does not lift it above the overlays.
    AddSprite("world", SolidSprite(kRed, 4, 4), {0, 0, 0}, 1000);
    std::vector<int> calls;
    auto& system = RenderSystem::Get();
    // Registered first but with order 10, so it has to run after the one below with order -5. The
    // returned id is what RemoveOverlay takes.
    int second = system.AddOverlay(
        [&](RenderBackend& backend) {
            // `calls` is captured by reference and must outlive each Frame that runs these
            // overlays.
            calls.push_back(2);
            DrawBatch batch(backend);
            // Overlays draw in target pixels, not world units: this square covers 90 to 110,
            // inside the green one from 80 to 120 and the red sprite from 60 to 140.
            batch.Rect(0, 90, 90, 20, 20, {0, 0, 1, 1}, Color{0, 0, 1, 1});
        },
        10);
    system.AddOverlay(
        [&](RenderBackend& backend) {
            calls.push_back(1);
            DrawBatch batch(backend);
            batch.Rect(0, 80, 80, 40, 40, {0, 0, 1, 1}, Color{0, 1, 0, 1});
        },
        -5);
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Near(At(100, 100), kBlue));
    EXPECT_TRUE(Near(At(85, 85), kGreen));
    EXPECT_TRUE(Near(At(65, 100), kRed));

    system.RemoveOverlay(second);
    Frame();
    // Removing one overlay leaves the other in place, so the centre turns green and not red.
    EXPECT_TRUE(Near(At(100, 100), kGreen));
}

TEST_F(SpriteRendering, ScreenshotWritesTheLastFrameAsPng) {
    AddSprite("box", SolidSprite(kRed, 2, 2), {0, 0, 0});
    auto file = std::filesystem::temp_directory_path() /
                ("render_screenshot_" + std::to_string(::getpid()) + ".png");
    // A leftover file with this name must not pass for one written by this test.
    std::filesystem::remove(file);
    {
        LogCapture capture;
        // Before the first frame there is nothing to save: the call returns false and logs why.
        EXPECT_FALSE(RenderSystem::Get().Screenshot(file));
        EXPECT_TRUE(capture.Contains("no frame has been drawn"));
    }
    Frame();
    ASSERT_TRUE(RenderSystem::Get().Screenshot(file));
    std::string error;
    auto image = Texture::LoadPng(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), kSize);
    EXPECT_EQ(image->height(), kSize);
    Color centre = image->GetPixel(100, 100);
    EXPECT_NEAR(centre.r, 1, 0.01);
    EXPECT_NEAR(centre.g, 0, 0.01);
    // The corner is background, whose blue channel is 30.
    Color corner = image->GetPixel(2, 2);
    EXPECT_NEAR(corner.b, 30 / 255.f, 0.01);
    std::filesystem::remove(file);

    // The same frame as a texture (a capture to share).
    auto capture = RenderSystem::Get().CaptureLastFrame();
    ASSERT_TRUE(capture);
    // No frame has run since the file was written and PNG is lossless, so the two pixels must be
    // exactly equal.
    EXPECT_EQ(capture->GetPixel(100, 100), image->GetPixel(100, 100));
}

TEST(RenderSystemWithoutPixels, NullBackendCountsAndScreenshotFailsClearly) {
    VirtualClock clock;
    Engine engine({.clock = &clock, .assetRoot = {}});
    auto null = std::make_unique<NullRenderBackend>(100, 100);
    // The raw pointer is taken before ownership moves to the render system, so the counters can
    // still be read. It stays valid while that system keeps this backend.
    NullRenderBackend* backend = null.get();
    RenderSystem::Get().SetBackend(std::move(null));
    GameObject::Create("cam")->AddComponent<Camera>();
    auto* r = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    // 2 × 2 pixels of four bytes make the 16 bytes the texture needs.
    r->sprite = Sprite::Create(std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 255)));
    clock.Advance(1.0 / 60);
    engine.Tick();
    EXPECT_EQ(backend->Frames(), 1);
    EXPECT_EQ(backend->DrawCalls(), 1);
    // One simple sprite is a rectangle made of two triangles.
    EXPECT_EQ(backend->Triangles(), 2);
    EXPECT_EQ(backend->LiveTextures(), 1u);

    LogCapture capture;
    // The backend drew a frame but stored no image, so the failure carries a different message
    // from the one before a first frame.
    EXPECT_FALSE(RenderSystem::Get().Screenshot("/tmp/never_written.png"));
    EXPECT_TRUE(capture.Contains("keeps no pixels"));

    // A texture nobody holds any more is released from the backend.
    r->sprite.reset();
    clock.Advance(1.0 / 60);
    engine.Tick();
    EXPECT_EQ(backend->LiveTextures(), 0u);
}

TEST(RenderSystemLifetime, EachEngineGetsAFreshSystem) {
    RenderSystem* first = nullptr;
    {
        Engine engine;
        // Get creates the system on first use, while TryGet just reports the one that exists.
        first = &RenderSystem::Get();
        EXPECT_EQ(RenderSystem::TryGet(), first);
        first->SetBackend(std::make_unique<NullRenderBackend>(10, 10));
    }
    // The system goes away with its engine, so `first` must not be used from here on.
    EXPECT_EQ(RenderSystem::TryGet(), nullptr);
    Engine engine;
    // Constructing an engine does not create a render system by itself; the Get below does.
    EXPECT_EQ(RenderSystem::TryGet(), nullptr);
    // A new system starts with the default backend at the reference resolution.
    EXPECT_EQ(RenderSystem::Get().Backend().Width(), ProjectSettings::ReferenceWidth());
}

}  // namespace
}  // namespace engine::test
