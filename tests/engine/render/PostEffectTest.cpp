/*
 * Checks how full-screen effects on the camera object turn the world's picture into the final
 * frame, and how shaders and materials are parsed from JSON. The effect tests mostly give a
 * ProbeEffect a lambda, call Frame(), then look at single pixels, at the images the probe was
 * handed, or at the log. Effects form a chain: one's destination is the next one's source, and the
 * last writes the output before overlays are drawn. Tests about render targets swap in a
 * NullRenderBackend. Pixel positions assume 20 pixels a unit, with the world origin at (100, 100).
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RadialBlurShader.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// A program for the tests: pass 0 draws the source tinted by the vector "_Tint".
const ShaderProgramRegistration kTintProgram(
    "TestTint", {[](const ShaderPassContext& c) {
        Vector4 t = c.material.GetVector("_Tint");
        // Replace overwrites what the destination held, so nothing left in a reused image can show
        // through the tinted copy.
        c.DrawImage(c.source, Color{t.x, t.y, t.z, t.w}, BlendMode::Replace);
    }});

// An effect whose work is given by the test; it notes what it was handed.
class ProbeEffect : public PostEffect {
public:
    // While this is empty the probe makes a plain copy, so a fresh one is a pass-through. Tests
    // assign a new function between frames to change the effect without adding another component.
    std::function<void(RenderImage&, RenderImage&)> work;
    // One entry is added a call and none is removed between frames, so calls[0] is the first frame
    // the probe ran in. The pointers do not own the images; look through them soon after that
    // frame, before the pool lets an unused image go.
    std::vector<std::pair<const RenderImage*, const RenderImage*>> calls;

    void OnRenderImage(RenderImage& source, RenderImage& destination) override {
        calls.emplace_back(&source, &destination);
        if (work)
            work(source, destination);
        else
            Graphics::Blit(source, destination);
    }
};

// The program must already be registered under this name, which kTintProgram does during static
// initialization, before a test body runs. Callers move the result into the effect's lambda, so
// the material lives as long as the work that draws with it.
std::shared_ptr<Material> TintMaterial(Vector4 tint) {
    auto material = std::make_shared<Material>(Shader::FromProgram("TestTint"));
    material->SetVector("_Tint", tint);
    return material;
}

class PostEffects : public RenderFixture {
protected:
    // A world with something of every kind of drawing: upright and turned sprites, a
    // half-transparent one over another, soft particles left out (they draw random positions).
    void BuildWorld() {
        // In pixels, red covers x 30..90 and y 50..110, glass x 50..110 and y 70..130. They
        // overlap, so blending is part of the compared picture, while (40, 60) still shows red
        // alone.
        AddSprite("red", SolidSprite({255, 0, 0, 255}, 3, 3), {-2, 1, 0});
        AddSprite("glass", SolidSprite({0, 0, 255, 128}, 3, 3), {-1, 0, 0}, 1);
        SpriteRenderer* turned =
            AddSprite("turned", SolidSprite({0, 200, 0, 255}, 2, 1), {2, -2, 0});
        turned->transform()->SetLocalRotation(QuaternionFromZ(30));
        AddSprite("corner", SolidSprite({250, 250, 250, 255}, 1, 1), {4.5f, 4.5f, 0});
    }

    // Returns the whole output as bytes, so two frames can be compared exactly, where Near() on
    // chosen pixels could miss a small shift or a rounding difference.
    std::vector<uint8_t> ReadFrame() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(RenderSystem::Get().Backend().ReadPixels(rgba, w, h));
        return rgba;
    }

    ProbeEffect* AddEffect(GameObject* on = nullptr) {
        return (on ? on : cameraObject)->AddComponent<ProbeEffect>();
    }
};

TEST_F(PostEffects, APassThroughEffectLeavesTheFrameIdenticalAndTheUiIsDrawnAfterIt) {
    BuildWorld();
    // A UI overlay: drawn over the effect's result, never through the effect.
    auto white = Solid(1, 1, kWhite);
    RenderSystem::Get().AddOverlay([&](RenderBackend& backend) {
        DrawBatch batch(backend);
        batch.Rect(RenderSystem::Get().TextureFor(*white), 0, 190, 10, 10, {0, 0, 1, 1},
                   Color::White());
    });
    // The reference frame has to be taken before the effect is added; both the pass-through frame
    // and the switched-off frame are compared with it.
    Frame();
    const std::vector<uint8_t> plain = ReadFrame();
    EXPECT_EQ(RenderSystem::Get().LastFrame().postEffects, 0);

    ProbeEffect* effect = AddEffect();
    Frame();
    EXPECT_EQ(RenderSystem::Get().LastFrame().postEffects, 1);
    ASSERT_EQ(effect->calls.size(), 1u);
    // With a single effect the source is an off-screen picture as large as the output, and the
    // destination is the output itself.
    EXPECT_FALSE(effect->calls[0].first->IsOutput());
    EXPECT_TRUE(effect->calls[0].second->IsOutput());
    EXPECT_EQ(effect->calls[0].first->width(), kSize);
    EXPECT_EQ(ReadFrame(), plain);

    // Tinted red: the world changes, the overlay drawn after the effect does not.
    effect->work = [material = TintMaterial({1, 0, 0, 1})](RenderImage& s, RenderImage& d) {
        Graphics::Blit(s, d, *material, 0);
    };
    Frame();
    // The tint multiplies each channel: the corner's {250, 250, 250} becomes {250, 0, 0}, and the
    // bare background keeps just its red part.
    EXPECT_TRUE(Near(At(40, 60), {255, 0, 0, 255}));   // the red sprite alone
    EXPECT_TRUE(Near(At(190, 10), {250, 0, 0, 255}));  // the white corner turned red
    EXPECT_TRUE(Near(At(20, 150), {kBackground.r, 0, 0, 255}));
    EXPECT_TRUE(Near(At(5, 195), kWhite));  // the overlay

    // Switched off: back to the plain frame.
    effect->SetEnabled(false);
    Frame();
    EXPECT_EQ(ReadFrame(), plain);
}

TEST_F(PostEffects, EffectsRunInComponentOrderEachFeedingTheNext) {
    AddSprite("white", SolidSprite(kWhite, 4, 4), {0, 0, 0});
    ProbeEffect* first = AddEffect();
    ProbeEffect* second = AddEffect();
    std::vector<std::string> order;
    // White passes through both tints: {1, 0.5, 0.5} gives {255, 128, 128}, then {1, 1, 0} gives
    // {255, 128, 0}. Both lambdas note their names in `order`, because the product would be the
    // same with the effects swapped.
    first->work = [&, m = TintMaterial({1, 0.5f, 0.5f, 1})](RenderImage& s, RenderImage& d) {
        order.push_back("first");
        Graphics::Blit(s, d, *m, 0);
    };
    second->work = [&, m = TintMaterial({1, 1, 0, 1})](RenderImage& s, RenderImage& d) {
        order.push_back("second");
        Graphics::Blit(s, d, *m, 0);
    };
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(first->calls.size(), 1u);
    ASSERT_EQ(second->calls.size(), 1u);
    // The first effect must write to an intermediate image, and the second must be handed that
    // very image; the output appears just at the end of the chain.
    EXPECT_FALSE(first->calls[0].second->IsOutput());
    EXPECT_EQ(second->calls[0].first, first->calls[0].second);
    EXPECT_TRUE(second->calls[0].second->IsOutput());
    EXPECT_TRUE(Near(At(100, 100), {255, 128, 0, 255}));
    EXPECT_EQ(RenderSystem::Get().LastFrame().postEffects, 2);

    // An effect that turns the next one off: the picture passes through it unchanged.
    first->work = [&, m = TintMaterial({1, 0.5f, 0.5f, 1})](RenderImage& s, RenderImage& d) {
        Graphics::Blit(s, d, *m, 0);
        // Both effects are enabled when the frame begins, and the second goes off while the first
        // is running. Blue staying at 128 shows that the second tint, which would make it 0, was
        // not applied, and that the first one's picture still reached the output.
        second->SetEnabled(false);
    };
    Frame();
    EXPECT_TRUE(Near(At(100, 100), {255, 128, 128, 255}));
}

TEST_F(PostEffects, OnlyTheMainCamerasActiveEffectsRun) {
    AddSprite("white", SolidSprite(kWhite, 4, 4), {0, 0, 0});
    GameObject* other = GameObject::Create("not a camera");
    ProbeEffect* elsewhere = AddEffect(other);
    // The black tint makes a wrong run visible: had this effect touched the frame, the white pixel
    // checked below would be black.
    elsewhere->work = [m = TintMaterial({0, 0, 0, 1})](RenderImage& s, RenderImage& d) {
        Graphics::Blit(s, d, *m, 0);
    };
    Frame();
    EXPECT_TRUE(elsewhere->calls.empty());
    EXPECT_TRUE(Near(At(100, 100), kWhite));
    EXPECT_EQ(RenderSystem::Get().LastFrame().postEffects, 0);
}

TEST_F(PostEffects, AFrameWithoutEffectsUsesNoRenderTarget) {
    auto backend = std::make_unique<NullRenderBackend>(120, 80);
    // The raw pointer is taken before the move, since RenderSystem owns the backend from then on.
    // It is good until another SetBackend call replaces the backend.
    NullRenderBackend* null = backend.get();
    RenderSystem::Get().SetBackend(std::move(backend));
    AddSprite("white", SolidSprite(kWhite), {0, 0, 0});
    Frame();
    EXPECT_EQ(null->LiveRenderTargets(), 0u);
    EXPECT_EQ(null->TargetSwitches(), 0);

    ProbeEffect* effect = AddEffect();
    Frame();
    EXPECT_EQ(null->LiveRenderTargets(), 1u);  // the world's picture
    EXPECT_EQ(null->CurrentTarget(), 0u);      // the frame ends on the output
    ASSERT_EQ(effect->calls.size(), 1u);
    EXPECT_EQ(effect->calls[0].first->width(), 120);
    EXPECT_EQ(effect->calls[0].first->height(), 80);

    // Off again: straight to the output, and the unused picture goes after a few frames.
    effect->SetEnabled(false);
    Frame();
    EXPECT_EQ(null->TargetSwitches(), 0);
    // Together with the frame above, this makes seven frames in a row without an effect. The
    // picture is kept for a while so that an effect toggled on and off need not create a new
    // target each time.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(null->LiveRenderTargets(), 0u);
    EXPECT_TRUE(RenderSystem::Get().TemporaryImages().empty());
}

TEST_F(PostEffects, TemporaryImagesAreReusedAndReleasedAtTheEndOfTheFrame) {
    auto a = RenderImage::GetTemporary(30, 20);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 30);
    EXPECT_EQ(a->height(), 20);
    auto b = RenderImage::GetTemporary(30, 20);
    EXPECT_NE(a, b);  // a is still taken
    // Releasing gives the image back to the pool without destroying it, so the next request for
    // the same size gets the same object. That request takes it again, which leaves `a`, `b` and
    // `tiny` all taken when the frame below ends.
    RenderImage::ReleaseTemporary(a);
    EXPECT_EQ(RenderImage::GetTemporary(30, 20), a);
    auto tiny = RenderImage::GetTemporary(0, -5);  // at least one pixel
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);

    // Not given back: released (and reported once) when the frame ends.
    LogCapture capture;
    Frame();
    EXPECT_TRUE(capture.Contains("a temporary image was not released"));
    for (const auto& info : RenderSystem::Get().TemporaryImages()) EXPECT_FALSE(info.taken);

    // A new backend drops the pool: its images turn invalid.
    RenderSystem::Get().SetBackend(std::make_unique<NullRenderBackend>(10, 10));
    // The test's shared_ptr keeps the object itself alive after the pool is dropped, so asking it
    // is fine; what it has lost is its backing in the old backend.
    EXPECT_FALSE(a->IsValid());
    EXPECT_TRUE(RenderSystem::Get().TemporaryImages().empty());
}

TEST_F(PostEffects, ABackendWithoutRenderTargetsDrawsWithoutTheEffects) {
    class NoTargets : public NullRenderBackend {
    public:
        NoTargets() : NullRenderBackend(50, 50) {}
        // A zero id reports that no target could be made. The frame then skips the effects, and
        // two frames must log the message once, not once a frame.
        TextureId CreateRenderTarget(int, int) override { return 0; }
    };
    RenderSystem::Get().SetBackend(std::make_unique<NoTargets>());
    ProbeEffect* effect = AddEffect();
    LogCapture capture;
    Frame();
    Frame();
    EXPECT_TRUE(effect->calls.empty());
    EXPECT_EQ(capture.Count("has no render targets"), 1);
}

TEST_F(PostEffects, BlitRefusesToDrawAnImageIntoItselfOrFromTheOutput) {
    ProbeEffect* effect = AddEffect();
    // The source is an off-screen picture and the destination is the output, so the message about
    // the output can come just from the second call. The third call shows that the refused ones
    // left the source intact.
    effect->work = [](RenderImage& s, RenderImage& d) {
        Graphics::Blit(s, s);
        Graphics::Blit(d, d);
        Graphics::Blit(s, d);
    };
    AddSprite("red", SolidSprite(kRed, 4, 4), {0, 0, 0});
    LogCapture capture;
    Frame();
    EXPECT_TRUE(capture.Contains("cannot be drawn into itself"));
    EXPECT_TRUE(capture.Contains("the output cannot be drawn from"));
    EXPECT_TRUE(Near(At(100, 100), kRed));
}

TEST_F(PostEffects, AMaterialWithoutShaderTintsAndAMissingPassCopies) {
    AddSprite("white", SolidSprite(kWhite, 4, 4), {0, 0, 0});
    ProbeEffect* effect = AddEffect();
    auto plain = std::make_shared<Material>();
    plain->tint = Color{0, 1, 0, 1};
    effect->work = [plain](RenderImage& s, RenderImage& d) { Graphics::Blit(s, d, *plain, 0); };
    Frame();
    EXPECT_TRUE(Near(At(100, 100), {0, 255, 0, 255}));

    auto tint = TintMaterial({0, 0, 1, 1});
    // TestTint has just pass 0. Asking for pass 3 must copy the picture unchanged, so the pixel
    // stays white and does not turn blue, and two frames log the problem once.
    effect->work = [tint](RenderImage& s, RenderImage& d) { Graphics::Blit(s, d, *tint, 3); };
    LogCapture capture;
    Frame();
    Frame();
    EXPECT_EQ(capture.Count("has no pass 3"), 1);
    EXPECT_TRUE(Near(At(100, 100), kWhite));
}

TEST_F(PostEffects, RadialBlurPassesSmearOutwardsAndMix) {
    // A white bar right of the centre on a black world: the blur smears it outwards (to the
    // right) and never moves the centre.
    camera->backgroundColor = Color::Black();
    AddSprite("bar", SolidSprite(kWhite, 1, 2), {2, 0, 0});  // pixels 130..150, 80..120
    auto shader = Shader::FromProgram(RadialBlurShader::kProgram);
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->passCount(), 2);
    auto material = std::make_shared<Material>(shader);
    // The centre is given as a fraction of the picture: (0.5, 0.5) is pixel (100, 100), so the bar
    // lies 30 to 50 pixels to its right.
    material->SetFloat("_BlurFactor", 5);
    material->SetVector("_BlurCenter", {0.5f, 0.5f, 0, 0});
    std::shared_ptr<RenderImage> blurred;
    ProbeEffect* effect = AddEffect();
    float lerp = 1;
    // Captured by reference, so assigning `lerp` between frames changes the next mix. Pass 0
    // writes the blur into a temporary image and pass 1 reads it through "_BlurTex", so the image
    // may be released just after the second Blit; earlier, the pool could hand it out while it is
    // still needed.
    effect->work = [&](RenderImage& s, RenderImage& d) {
        blurred = RenderImage::GetTemporary(s.width(), s.height());
        Graphics::Blit(s, *blurred, *material, 0);
        material->SetTexture("_BlurTex", blurred);
        material->SetFloat("_LerpFactor", lerp);
        Graphics::Blit(s, d, *material, 1);
        RenderImage::ReleaseTemporary(blurred);
    };
    Frame();
    // Only the blur: the bar's outer edge spreads to the right, fading; the centre stays black.
    EXPECT_TRUE(Near(At(100, 100), {0, 0, 0, 255}));
    // Each pixel gathers samples on its line towards the centre. (160, 100) is 10 pixels past the
    // bar's outer edge and picks up white from it, while (125, 100) has just black between itself
    // and the centre. The line from (160, 20) reaches the bar's height, y 80, at x 115, left of
    // the bar, so it stays black too.
    Rgba beyond = At(160, 100);
    EXPECT_GT(beyond.r, 20);
    EXPECT_LT(beyond.r, 235);
    EXPECT_TRUE(Near(At(125, 100), {0, 0, 0, 255}));  // nothing smears inwards
    EXPECT_TRUE(Near(At(160, 20), {0, 0, 0, 255}));   // nor sideways, off its line
    Rgba inside = At(140, 100);
    EXPECT_LT(inside.r, 245);  // samples from farther in reach past the inner edge

    // Half and half: the mean of the sharp picture and the blur.
    lerp = 0.5f;
    Frame();
    // The sharp picture is black here, so the mean is half the blurred value; at (140, 100) it is
    // white, hence the 255 below. The tolerance of 3 leaves room for rounding to whole colour
    // steps.
    EXPECT_NEAR(At(160, 100).r, beyond.r / 2.0, 3);
    EXPECT_NEAR(At(140, 100).r, (255 + inside.r) / 2.0, 3);

    // Nothing of the blur: the sharp picture.
    lerp = 0;
    Frame();
    EXPECT_TRUE(Near(At(160, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(140, 100), kWhite));
}

// Without RenderFixture there is no engine running, so a test that loads assets has to make its
// own.
class ShaderAssets : public ::testing::Test {};

TEST_F(ShaderAssets, ShaderFilesNameRegisteredPrograms) {
    std::string error;
    auto shader = Shader::Parse(R"({"program": "RadialBlur"})", error);
    ASSERT_TRUE(shader) << error;
    EXPECT_EQ(shader->programName(), "RadialBlur");
    EXPECT_TRUE(shader->isSupported());

    struct Case {
        const char* text;
        const char* fault;
    };
    for (const Case& c :
         {Case{R"({"program": "Nope"})", "no shader program 'Nope'"},
          Case{R"({"program": 3})", "'program' must name"}, Case{R"([1])", "not a JSON object"}}) {
        // The same string serves all cases, so it is emptied first; otherwise a message from the
        // case before could satisfy the check.
        error.clear();
        EXPECT_FALSE(Shader::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(ShaderAssets, MaterialsCarryPropertiesAndTheirShader) {
    // The engine holds a pointer to the clock, so the clock is declared first and destroyed last.
    // The engine's asset root is what lets "Shaders/RadialBlur" be found.
    VirtualClock clock;
    Engine engine(EngineOptions{.clock = &clock, .assetRoot = SLINGBALL_ASSETS_DIR});
    std::string error;
    auto material = Material::Parse(
        R"({"shader": "Shaders/RadialBlur", "properties": {"_BlurFactor": 2, "_BlurCenter": [0.25, 0.75]}})",
        error);
    ASSERT_TRUE(material) << error;
    ASSERT_TRUE(material->shader);
    EXPECT_EQ(material->shader->programName(), "RadialBlur");
    EXPECT_FLOAT_EQ(material->GetFloat("_BlurFactor"), 2);
    // Two numbers fill x and y, and the rest become 0. Properties that were not set read as 0 or
    // null, so HasProperty is the way to tell them from a stored zero.
    EXPECT_EQ(material->GetVector("_BlurCenter"), Vector4(0.25f, 0.75f, 0, 0));
    EXPECT_TRUE(material->HasProperty("_BlurCenter"));
    EXPECT_FALSE(material->HasProperty("_LerpFactor"));
    EXPECT_FLOAT_EQ(material->GetFloat("_LerpFactor"), 0);
    EXPECT_EQ(material->GetTexture("_BlurTex"), nullptr);

    struct Case {
        const char* text;
        const char* fault;
    };
    LogCapture quiet;
    // The number cases differ in where they fail: 1e300 fits a double but not a float, so the
    // property is refused, while 1e400 exceeds even a double and stops the JSON parser. An array
    // of one number is refused too, though two are accepted above.
    for (const Case& c : {Case{R"({"shader": "Shaders/Missing"})", "cannot load 'Shaders/Missing'"},
                          Case{R"({"shader": 1})", "'shader' must be"},
                          Case{R"({"properties": {"_X": "a"}})", "property '_X'"},
                          Case{R"({"properties": {"_X": [1]}})", "property '_X'"},
                          Case{R"({"properties": [1]})", "'properties' must be"},
                          Case{R"({"properties": {"_X": 1e300}})", "property '_X'"},
                          Case{R"({"properties": {"_X": [0, -1e300]}})", "property '_X'"},
                          Case{R"({"properties": {"_X": 1e400}})", "number overflow parsing"},
                          Case{R"({"tint": )", "is not valid JSON"}}) {
        error.clear();
        EXPECT_FALSE(Material::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::test
