// TolvikUtils: automatic labels, click debounce, UI positions, screen capture and the language.
#include <map>

#include "config/StringTemplate.h"
#include "core/QxUtils.h"
#include "core/TolvikUtils.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace slingball {

namespace {

// Click times and the last capture belong to one run of the game (one engine).
struct UiState {
    // Holds the time of the last accepted click for each key. The transparent comparator
    // std::less<> lets CanClick search with a string_view without building a string.
    std::map<std::string, double, std::less<>> s_canClickLastTimeMap;
    bool s_lastCSRender = false;  // the capture target exists (it keeps its first size)
    int targetWidth = 0, targetHeight = 0;
    std::shared_ptr<engine::Texture> s_lastCSTexture;
    std::optional<std::string> s_lastCSFromFileName;
};

constinit engine::EngineLocal<UiState> gState;

UiState& U() {
    return gState.Get();
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, as it would then match at
    // every position and the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

void TolvikUtils::AutoSetLabel(engine::GameObject* object) {
    if (!object) return;
    for (engine::Text* label : object->GetComponentsInChildren<engine::Text>(true)) {
        const std::string& name = label->gameObject()->name();
        // Only objects whose name starts with '@' are labelled automatically, and the whole name,
        // '@' included, is the key of the row. A key without a row leaves the label's text as it
        // was.
        if (name.empty() || name.front() != '@') continue;
        const StringTemplate* row = StringTemplate::Tem(name);
        if (!row) {
            engine::Log::Write("The String Key " + name + " is missing");
            continue;
        }
        label->text = ReplaceAll(row->text, linebreakN, newline);
    }
}

// Only an accepted click stores its time, so refused clicks do not lengthen the wait. With t at
// 0.5, a click at 10.0 passes, one at 10.3 is refused, and one at 10.6 passes because 0.6 is
// counted from 10.0. The first click on a key passes.
bool TolvikUtils::CanClick(std::string_view key, float t) {
    double now = engine::Time::realtimeSinceStartup();
    auto& times = U().s_canClickLastTimeMap;
    auto it = times.find(key);
    if (it == times.end()) {
        times.emplace(std::string(key), now);
        return true;
    }
    if (now - it->second > t) {
        it->second = now;
        return true;
    }
    return false;
}

engine::Vector3 TolvikUtils::WorldToUIPoint(engine::Canvas* canvas, engine::Transform* world) {
    if (!world) return {0, 0, 0};
    engine::Camera* camera = engine::Camera::main();
    // Without a canvas or a main camera there is nothing to convert with, so the world position is
    // returned unchanged.
    if (!canvas || !camera) return world->position();
    engine::Vector3 screen = camera->WorldToScreenPoint(world->position());
    engine::Vector3 onCanvas = canvas->PixelToWorld({screen.x, screen.y});
    engine::RectTransform* rect = canvas->rectTransform();
    // x and y come from the projected point, but the depth is the canvas's own, so the result does
    // not carry the depth of the world object.
    float z = rect ? rect->anchoredPosition3D().z : canvas->transform()->localPosition().z;
    return {onCanvas.x, onCanvas.y, z};
}

std::shared_ptr<engine::Texture> TolvikUtils::CaptureScreen(engine::Camera* camera,
                                                            bool isTransparent, int cullingMask) {
    UiState& u = U();
    u.s_lastCSFromFileName.reset();
    if (!camera) {
        engine::Log::Error("CaptureScreen: no camera to capture");
        return nullptr;
    }
    int width = engine::Screen::width(), height = engine::Screen::height();
    if (!u.s_lastCSRender) {
        u.s_lastCSRender = true;
        u.targetWidth = width;
        u.targetHeight = height;
    }
    // A changed screen size drops only this reference; whoever still holds the old texture keeps
    // it with its pixels. At an unchanged size the same texture object is written again.
    if (u.s_lastCSTexture &&
        (u.s_lastCSTexture->width() != width || u.s_lastCSTexture->height() != height))
        u.s_lastCSTexture.reset();
    if (!u.s_lastCSTexture)
        u.s_lastCSTexture = std::make_shared<engine::Texture>(
            width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0));

    // The engine draws the world through the main camera and every layer of it; a frame is
    // drawn now and read back whole.
    engine::RenderSystem& render = engine::RenderSystem::Get();
    // Must come before RenderFrame, so that the frame drawn next is still there for ReadPixels.
    render.SetRetainFrames(true);
    render.RenderFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!render.Backend().ReadPixels(rgba, w, h)) {
        engine::Log::Write("CaptureScreen: the renderer keeps no pixels; the capture is blank");
        return u.s_lastCSTexture;
    }
    // Pixels are four bytes each with alpha last, so the loop starts at byte 3 and steps by 4,
    // making every pixel opaque.
    if (!isTransparent)
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    u.s_lastCSTexture->SetPixels(w, h, std::move(rgba));
    (void)cullingMask;
    return u.s_lastCSTexture;
}

std::shared_ptr<engine::Texture> TolvikUtils::DoSnapshot() {
    return CaptureScreen(engine::Camera::main(), false, -1);
}

// Hands out the shared capture texture itself, whose pixels the next capture may overwrite. Copy
// it, as TakePhoto does, to keep a picture. It is null before the first capture.
std::shared_ptr<engine::Texture> TolvikUtils::LastCaptureTexture() {
    return U().s_lastCSTexture;
}

const std::optional<std::string>& TolvikUtils::LastCaptureFileName() {
    return U().s_lastCSFromFileName;
}

std::string TolvikUtils::GetLanguage() {
    return QxUtils::GetLanguage();
}

}  // namespace slingball
