#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slingball {

class BallControl;

// The built-in player of --autoplay: it steers the player's ball with the rocker as a finger
// would, aiming each shot at a skill box in plain sight (for the skill cards it brings), else
// along the best path of ShotSearch (straight, off walls, through teleporters and cannons, clear
// of thorns and water), else at the nearest target, trusting the walls. It presses, drags along the
// wanted heading and lets go; a new shot comes when the ball has nearly stopped or the last shot is
// a while ago, or at once when the ball runs towards thorns or water. On the panels it presses what
// a player going on would press (see kMenuChoices in the source): a skill card, the rebirth when
// offered and otherwise a retry, continue after a win, in the chest room the boxes until the keys
// are spent and then the way out. A button is pressed once it has been on offer a moment, each
// button object at most once, and the
// player waits a little after each press for the screen to change.
class Autoplay {
public:
    // A button is pressed after it has been on offer this long, and nothing is pressed this long
    // after a press (real seconds).
    static constexpr double kReadSeconds = 0.5;
    static constexpr double kSettleSeconds = 1.0;

    // Queues this frame's pointer events; `now` is real time since start.
    void BeforeFrame(double now);

    // Shots fired so far.
    int Shots() const { return mShots; }

    // The heading (unit vector) the player would launch `ball` along now, if any target stands.
    static std::optional<engine::Vector2> ChooseHeading(const BallControl& ball);

private:
    // The menu side: true while a panel button is being pressed or its effect awaited.
    bool MenuStep(double now);
    engine::GameObject* ChooseMenuButton() const;

    std::vector<engine::Ref<engine::GameObject>> mPressed;  // buttons pressed already
    engine::Ref<engine::GameObject> mOnOffer;               // the button the player reads
    double mOnOfferSince = 0;
    double mLastPress = -1e9;

    enum class Phase { Waiting, Dragging };
    Phase mPhase = Phase::Waiting;
    double mPhaseStart = 0;
    double mLastShot = -1e9;
    int mShots = 0;
    engine::Vector2 mPress{0, 0};
};

}  // namespace slingball
