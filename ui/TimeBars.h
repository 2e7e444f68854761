#pragma once

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace slingball {

// A number of seconds drawn as three bars of 15 s each, as the countdown and the time upgrade
// show it: bar 1 holds the first 15 s, bar 2 the next, bar 3 the next. The bar holding the last
// started 15 s burns: it is filled to its share and only its tip ("BarFire") shows, at
// x = f × w − w / 2 along it; the bars before it are full, the ones after it hidden.
class TimeBars {
public:
    static constexpr float kSecondsPerBar = 15;

    // Finds "TimeBar", "TimeBar2" and "TimeBar3" below `root`, each with its "BarFire" tip, and
    // reads the bars' widths. Missing parts are skipped when drawing.
    void Find(engine::GameObject* root);
    // Draws `seconds` (below 0 counts as 0).
    void Draw(float seconds);
    // Hides the three bars.
    void Hide();

private:
    void DrawBar(int index, float fill, bool burning);

    engine::Ref<engine::Image> mBars[3];
    engine::Ref<engine::RectTransform> mTips[3];
    float mWidths[3] = {0, 0, 0};
};

}  // namespace slingball
