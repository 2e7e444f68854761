#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "platform/moregame/GifAnimation.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace slingball {

// Plays an animated GIF file on the engine::Image of its object: each frame for its delay, in
// real time (cards stay alive while the game is paused), looping forever or as the file says.
// A file that is missing, malformed or past the GIF limits is logged naming the file, and the
// image is left without a picture; the game goes on.
class GifPlayer : public engine::Component {
public:
    // Starts the file from its first frame; false when it cannot be played.
    bool Play(const std::filesystem::path& file, bool loopForever = true);
    bool IsPlaying() const { return mState->animation.has_value(); }
    size_t CurrentFrame() const { return mState->frame; }
    size_t FrameCount() const;

    void Update() override;

private:
    void ShowFrame(size_t index);

    struct State {
        std::optional<GifAnimation> animation;
        std::shared_ptr<engine::Texture> texture;
        std::shared_ptr<engine::Sprite> sprite;
        double playedSeconds = 0;
        size_t frame = 0;
    };
    engine::NotCopied<State> mState;
};

}  // namespace slingball
