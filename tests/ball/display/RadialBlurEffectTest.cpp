#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ball/RadialBlurEffect.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/Material.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderFixture.h"

namespace slingball::test {
namespace {

using engine::test::Near;
using engine::test::Rgba;

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// The 200 × 200 offscreen world of the render tests with a white bar right of the centre
// (pixels 130..150 across, 80..120 down) on black, and the effect on the main camera.
class RadialBlur : public engine::test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::Resources::SetRoot(SLINGBALL_ASSETS_DIR);
        // Scene data names the game's tags ("MainCamera").
        ASSERT_TRUE(engine::ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json"));
        camera->backgroundColor = engine::Color::Black();
        AddSprite("bar", SolidSprite(kWhite, 1, 2), {2, 0, 0});
    }

    std::vector<uint8_t> ReadFrame() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(engine::RenderSystem::Get().Backend().ReadPixels(rgba, w, h));
        return rgba;
    }
    RadialBlurEffect* AddBlur(bool withShader) {
        auto* blur = cameraObject->AddComponent<RadialBlurEffect>();
        if (withShader)
            blur->shader = engine::Resources::Load<engine::Shader>("Shaders/RadialBlur");
        return blur;
    }
    // Sizes of the pooled images after the frame, sorted.
    static std::vector<std::pair<int, int>> PoolSizes() {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& info : engine::RenderSystem::Get().TemporaryImages())
            sizes.emplace_back(info.width, info.height);
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }
};

TEST_F(RadialBlur, WithoutAMaterialThePictureIsCopiedUnchanged) {
    Frame();
    const std::vector<uint8_t> plain = ReadFrame();

    RadialBlurEffect* blur = AddBlur(false);
    Frame();
    EXPECT_EQ(blur->material(), nullptr);
    EXPECT_EQ(ReadFrame(), plain);
    EXPECT_EQ(PoolSizes(), (std::vector<std::pair<int, int>>{{200, 200}}));  // only the world

    // A shader without a program to run makes no material either.
    blur->shader = std::make_shared<engine::Shader>();
    Frame();
    EXPECT_EQ(blur->material(), nullptr);
    EXPECT_EQ(ReadFrame(), plain);
}

TEST_F(RadialBlur, WithItsShaderThePictureMovesTowardsTheBlurAboutTheCentre) {
    Frame();
    const Rgba sharpEdge = At(160, 100);
    ASSERT_TRUE(Near(sharpEdge, kBlack));

    RadialBlurEffect* blur = AddBlur(true);
    blur->blurFactor = 5;
    Frame();
    ASSERT_TRUE(blur->material());
    // The bar smears outwards past its outer edge, half mixed over the sharp picture.
    Rgba beyond = At(160, 100);
    EXPECT_GT(beyond.r, 10);
    EXPECT_LT(beyond.r, 128);
    EXPECT_TRUE(Near(At(100, 100), kBlack));  // the centre does not move
    EXPECT_TRUE(Near(At(160, 30), kBlack));   // nor what lies off the bar's rays
    EXPECT_LT(At(140, 100).r, 255 - 5);       // inside, it mixes with the dark around

    // The parameters reach the material.
    engine::Material* m = blur->material();
    EXPECT_FLOAT_EQ(m->GetFloat("_BlurFactor"), 5);
    EXPECT_EQ(m->GetVector("_BlurCenter"), engine::Vector4(0.5f, 0.5f, 0, 0));
    EXPECT_FLOAT_EQ(m->GetFloat("_LerpFactor"), 0.5f);
    ASSERT_TRUE(m->GetTexture("_BlurTex"));
    EXPECT_EQ(m->GetTexture("_BlurTex")->width(), 50);

    // More of the blur, more smear; none of it, the sharp picture.
    blur->lerpFactor = 1;
    Frame();
    EXPECT_GT(At(160, 100).r, beyond.r);
    blur->lerpFactor = 0;
    Frame();
    EXPECT_TRUE(Near(At(160, 100), kBlack));
    EXPECT_TRUE(Near(At(140, 100), kWhite));

    // A centre moved onto the bar's far side smears it the other way (to the left).
    blur->lerpFactor = 1;
    blur->blurCenter = {0.9f, 0.5f};
    Frame();
    EXPECT_GT(At(120, 100).r, 10);
    EXPECT_TRUE(Near(At(160, 100), kBlack, 8));
}

TEST_F(RadialBlur, TemporaryImagesAreTheSourceSizeShiftedByTheDownSampleFactor) {
    RadialBlurEffect* blur = AddBlur(true);
    struct Case {
        int factor;
        int size;
    };
    for (const Case& c : {Case{2, 50}, Case{3, 25}, Case{0, 200}, Case{-1, 200}, Case{40, 1}}) {
        blur->downSampleFactor = c.factor;
        Frame();
        // The world's picture and the two temporaries, all given back.
        for (const auto& info : engine::RenderSystem::Get().TemporaryImages())
            EXPECT_FALSE(info.taken);
        const std::vector<std::pair<int, int>> pool = PoolSizes();
        auto count = [&](int size) {
            return std::count(pool.begin(), pool.end(), std::make_pair(size, size));
        };
        EXPECT_EQ(count(c.size), c.size == 200 ? 3 : 2) << "factor " << c.factor;
        EXPECT_GE(count(200), 1);
        EXPECT_EQ(blur->material()->GetTexture("_BlurTex")->width(), c.size);
        // Wait until the pool forgets the sizes of this case.
        for (int i = 0; i < 6; ++i) Frame();
    }
}

TEST_F(RadialBlur, ACameraBuiltFromSceneDataBlursWithTheShaderAsset) {
    Frame();
    ASSERT_TRUE(Near(At(160, 100), kBlack));
    engine::PrefabBuilder builder("test camera");
    std::unique_ptr<engine::GameObject> node = builder.Build(nlohmann::json::parse(R"({
        "name": "Blur Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [
            {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"},
            {"type": "RadialBlurEffect", "shader": "Shaders/RadialBlur", "blurFactor": 5,
             "lerpFactor": 1, "downSampleFactor": 1, "blurCenter": [0.5, 0.5]}]})"));
    ASSERT_TRUE(builder.Errors().empty()) << builder.Errors().front();
    cameraObject->SetActive(false);
    engine::GameObject* sceneCamera = engine::Instantiate(*node);
    auto* blur = sceneCamera->GetComponent<RadialBlurEffect>();
    ASSERT_TRUE(blur && blur->shader);
    EXPECT_EQ(blur->downSampleFactor, 1);
    Frame();
    EXPECT_GT(At(160, 100).r, 10);
    EXPECT_EQ(blur->material()->GetTexture("_BlurTex")->width(), 100);
}

TEST_F(RadialBlur, ACopyMakesItsOwnMaterial) {
    RadialBlurEffect* blur = AddBlur(true);
    Frame();
    engine::Material* own = blur->material();
    ASSERT_TRUE(own);
    EXPECT_EQ(blur->material(), own);  // made once

    engine::GameObject* copy = engine::Instantiate(*cameraObject);
    auto* other = copy->GetComponent<RadialBlurEffect>();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->shader, blur->shader);
    ASSERT_TRUE(other->material());
    EXPECT_NE(other->material(), own);

    // A new shader makes a new material.
    blur->shader = engine::Shader::FromProgram("RadialBlur");
    EXPECT_NE(blur->material(), own);
    EXPECT_EQ(blur->material()->shader, blur->shader);
}

}  // namespace
}  // namespace slingball::test
