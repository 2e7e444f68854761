/*
 * Keeps one texture and sprite for the file being played and swaps the texture's pixels as time
 * passes. Play must succeed first: it loads the animation and puts the sprite on the image, and
 * until then Update does nothing. Update adds up unscaled time, asks FrameAt for the index and
 * uploads through ShowFrame only when it changes.
 */
#include "platform/moregame/GifPlayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<GifPlayer> kGifPlayer("GifPlayer", [](auto&) {});

}  // namespace

bool GifPlayer::Play(const std::filesystem::path& file, bool loopForever) {
    State& state = *mState;
    // Dropped before loading, so a failed file leaves nothing playing and a good one starts at
    // time 0, frame 0.
    state = State{};
    std::string error;
    state.animation = LoadGifFile(file, error);
    engine::Image* image = GetComponent<engine::Image>();
    if (!state.animation) {
        engine::Log::Error("gif: " + error);
        if (image) image->sprite.reset();
        return false;
    }
    if (loopForever) state.animation->loopCount = 0;
    const GifAnimation& animation = *state.animation;
    state.texture = std::make_shared<engine::Texture>(animation.width, animation.height,
                                                      animation.frames.front().rgba);
    state.sprite = engine::Sprite::Create(state.texture);
    if (image) image->sprite = state.sprite;
    return true;
}

size_t GifPlayer::FrameCount() const {
    return mState->animation ? mState->animation->frames.size() : 0;
}

void GifPlayer::Update() {
    State& state = *mState;
    if (!state.animation) return;
    state.playedSeconds += engine::Time::unscaledDeltaTime();
    const size_t frame = state.animation->FrameAt(state.playedSeconds);
    if (frame != state.frame) ShowFrame(frame);
}

void GifPlayer::ShowFrame(size_t index) {
    State& state = *mState;
    state.frame = index;
    const GifAnimation& animation = *state.animation;
    // Replaces the pixels in place; the image keeps the sprite that Play made.
    state.texture->SetPixels(animation.width, animation.height, animation.frames[index].rgba);
}

}  // namespace slingball
