/*
 * Exercises the file and screen-capture helpers of TolvikUtils against a temporary folder and an
 * offscreen renderer. FilesTest points the persistent path at its own folder, so a saved name can
 * be looked up on disk and read back. CaptureTest adds a small render target and a camera whose
 * clear colour must reappear in the captured pixels. Several failure cases check both the empty
 * result and a log line that names the file or function concerned.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace slingball;

namespace {

struct Settings {
    std::string name;
    int level = 0;
    std::vector<float> speeds;
    bool muted = false;
    // Compares all four members, so a round trip that loses one of them fails.
    friend bool operator==(const Settings&, const Settings&) = default;
};
// The macro writes to_json and from_json for the listed members only, so a new member must be
// added here to be stored. It has to stand in the namespace of Settings for the JSON library to
// find the functions.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Settings, name, level, speeds, muted)

class FilesTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TolvikUtils::SetPersistentDataPath(dir.Path().string());
    }
    void TearDown() override {
        // The path is static state and would outlast this fixture, so it must not go on pointing
        // into dir.
        TolvikUtils::SetPersistentDataPath("");
        EngineFixture::TearDown();
    }
    // Two pixels of four bytes each: read as RGBA, opaque red and half-transparent blue. The alpha
    // of 128 makes a save that drops transparency fail the pixel comparison.
    static std::shared_ptr<Texture> Checker() {
        return std::make_shared<Texture>(2, 1,
                                         std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128});
    }
    // Destroyed with the fixture, after TearDown has already taken the path away from it.
    testing_support::TempDir dir;
};

TEST_F(FilesTest, TexturesRoundTripThroughThePersistentFolder) {
    auto texture = Checker();
    // Callers pass a bare name; the file on disk gets the .png ending.
    ASSERT_TRUE(TolvikUtils::SaveTexturePersistent(texture.get(), "shot"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "shot.png"));
    auto back = TolvikUtils::GetTextureFrom("shot");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Pixels(), texture->Pixels());

    auto sprite = TolvikUtils::GetSprite("shot");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite->rect().width, 2);

    // Renaming moves the file, so the old name loads nothing and a second rename from it fails.
    EXPECT_TRUE(TolvikUtils::RenameTexturePersistent("shot", "renamed"));
    EXPECT_EQ(TolvikUtils::GetTextureFrom("shot"), nullptr);
    EXPECT_NE(TolvikUtils::GetTextureFrom("renamed"), nullptr);
    EXPECT_FALSE(TolvikUtils::RenameTexturePersistent("shot", "again"));
    EXPECT_TRUE(TolvikUtils::RemoveTexturePersistent("renamed"));
    EXPECT_EQ(TolvikUtils::GetTextureFrom("renamed"), nullptr);
    EXPECT_EQ(TolvikUtils::GetSprite("renamed"), nullptr);
    EXPECT_FALSE(TolvikUtils::SaveTexture(nullptr, (dir.Path() / "x.png").string()));
}

TEST_F(FilesTest, AnUnreadableTextureIsReportedWithItsPath) {
    // The file exists but does not decode, which is a different case from a missing one.
    dir.Write("broken.png", "not a png");
    LogCapture capture;
    EXPECT_EQ(TolvikUtils::GetTextureFrom("broken"), nullptr);
    EXPECT_TRUE(capture.Contains("broken.png"));
}

TEST_F(FilesTest, XmlDocumentsRoundTrip) {
    // The name holds characters that need escaping in XML. The speeds 0.5 and 2.0 are exact in
    // binary, so comparing the floats with == is fair.
    Settings settings{"ball <&> \"one\"", 12, {0.5f, 2.0f}, true};
    ASSERT_TRUE(TolvikUtils::SaveToXml("settings", settings));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "settings.xml"));
    EXPECT_EQ(TolvikUtils::LoadFromXml<Settings>("settings"), settings);
    EXPECT_NE(TolvikUtils::Serializer(settings).find("<root"), std::string::npos);
    EXPECT_FALSE(TolvikUtils::LoadFromXml<Settings>("missing").has_value());
}

TEST_F(FilesTest, AMalformedXmlDocumentIsReported) {
    // One document has text that is no number in an int member, one stops inside a tag. The third
    // is well formed but holds level as a string and lacks the other members, so it does not fit
    // Settings.
    dir.Write("bad.xml",
              "<root type=\"object\"><member name=\"level\" type=\"int\">x</member></root>");
    dir.Write("cut.xml", "<root type=\"object\"><member");
    dir.Write("wrong.xml",
              "<root type=\"object\"><member name=\"level\" type=\"string\">x</member></root>");
    LogCapture capture;
    EXPECT_FALSE(TolvikUtils::LoadFromXml<Settings>("bad").has_value());
    EXPECT_FALSE(TolvikUtils::LoadFromXml<Settings>("cut").has_value());
    EXPECT_FALSE(TolvikUtils::LoadFromXml<Settings>("wrong").has_value());
    EXPECT_TRUE(capture.Contains("'bad'"));
    EXPECT_TRUE(capture.Contains("'cut'"));
    EXPECT_TRUE(capture.Contains("'wrong'"));
}

TEST_F(FilesTest, DebugAdsIsOnUnlessTheRemoteSettingsSayOtherwise) {
    // Cleared first, so that a value left by an earlier test cannot decide what the default is.
    RemoteSettings::Reset();
    EXPECT_TRUE(TolvikUtils::IsDebugAds());
    RemoteSettings::SetValues({{"isDebugAds", false}});
    EXPECT_FALSE(TolvikUtils::IsDebugAds());
    RemoteSettings::Reset();
}

// A 40 × 20 offscreen frame cleared to a known colour.
class CaptureTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        std::string error;
        auto backend = SdlRenderBackend::CreateOffscreen(40, 20, &error);
        // A fatal failure in SetUp makes googletest skip the test body but still run TearDown,
        // which therefore must not rely on camera.
        ASSERT_TRUE(backend) << error;
        RenderSystem::Get().SetBackend(std::move(backend));
        // Kept equal to the size of the render target, which is also the size the capture is
        // expected to have.
        Screen::SetSize(40, 20);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        // SetUp places nothing else in view, so a captured pixel should show this opaque red.
        camera->backgroundColor = Color{1, 0, 0, 1};
    }
    void TearDown() override {
        Screen::Reset();
        FilesTest::TearDown();
    }
    // Borrowed: the component belongs to the game object created in SetUp.
    Camera* camera = nullptr;
};

TEST_F(CaptureTest, ACaptureHoldsTheRenderedFrameAtScreenSize) {
    auto shot = TolvikUtils::DoSnapshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 40);
    EXPECT_EQ(shot->height(), 20);
    Color pixel = shot->GetPixel(10, 10);
    // 0.02 is about 5 steps of an 8-bit channel, which leaves room for rounding.
    EXPECT_NEAR(pixel.r, 1, 0.02);
    EXPECT_NEAR(pixel.g, 0, 0.02);
    EXPECT_NEAR(pixel.a, 1, 0.02);
    EXPECT_EQ(TolvikUtils::LastCaptureTexture(), shot);
    // The snapshot was not written to a file, so there is no file name to report.
    EXPECT_FALSE(TolvikUtils::LastCaptureFileName().has_value());

    // The texture is kept while the size stays, and replaced when the screen changes.
    camera->backgroundColor = Color{0, 0, 1, 1};
    // The same texture object is drawn over, so whoever still holds an earlier capture sees the
    // new frame: shot now reads blue.
    EXPECT_EQ(TolvikUtils::CaptureScreen(camera, true, -1), shot);
    EXPECT_NEAR(shot->GetPixel(0, 0).b, 1, 0.02);
}

TEST_F(CaptureTest, TakePhotoKeepsItsOwnCopyAndSavesIt) {
    auto photo = TolvikUtils::TakePhoto();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(TolvikUtils::lastTakePhotoTexture(), photo);
    // The photo is an object apart from the shared capture texture, so a later capture does not
    // draw over it.
    EXPECT_NE(photo, TolvikUtils::LastCaptureTexture());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "screenShot.png"));
}

TEST_F(FilesTest, WithoutACameraNothingIsCaptured) {
    LogCapture capture;
    EXPECT_EQ(TolvikUtils::CaptureScreen(nullptr, false, -1), nullptr);
    EXPECT_TRUE(capture.Contains("CaptureScreen"));
}

}  // namespace
