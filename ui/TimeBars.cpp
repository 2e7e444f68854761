/*
 * Spreads a number of seconds over three bars. Find stores the bars, tips and widths and has to
 * run before Draw, which works out each bar's share and passes it to DrawBar.
 */
#include "ui/TimeBars.h"

#include <algorithm>

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace slingball {

namespace {

constexpr const char* kBarNames[3] = {"TimeBar", "TimeBar2", "TimeBar3"};

engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

}  // namespace

void TimeBars::Find(engine::GameObject* root) {
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* bar = TolvikUtils::FindObject(root, kBarNames[i]);
        mBars[i] = bar ? bar->GetComponent<engine::Image>() : nullptr;
        engine::RectTransform* rect = RectOf(bar);
        // Read once here, so a later change of the bar's width does not reach the tip's position
        // until Find runs again.
        mWidths[i] = rect ? rect->rect().width : 0.f;
        mTips[i] = RectOf(TolvikUtils::FindObject(bar, "BarFire"));
    }
}

void TimeBars::Draw(float seconds) {
    float t = std::max(seconds, 0.f);
    // The comparisons are strict, so exactly 15 s still burns in the first bar, full. At 20 s the
    // second burns with fill (20 − 15) / 15 = 0.33, and the third gets a negative fill but is
    // hidden.
    int burning = t > 2 * kSecondsPerBar ? 2 : t > kSecondsPerBar ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        float fill =
            i < burning ? 1.f : (t - kSecondsPerBar * static_cast<float>(i)) / kSecondsPerBar;
        if (engine::Image* bar = mBars[i].Get()) bar->gameObject()->SetActive(i <= burning);
        DrawBar(i, fill, i == burning);
    }
}

void TimeBars::DrawBar(int index, float fill, bool burning) {
    if (engine::Image* bar = mBars[index].Get()) bar->SetFillAmount(std::min(fill, 1.f));
    engine::RectTransform* tip = mTips[index].Get();
    if (!tip) return;
    tip->gameObject()->SetActive(burning);
    if (!burning) return;
    // Above 45 s the unclamped fill puts the last tip beyond its bar's right end.
    float w = mWidths[index];
    // Measured from the bar's middle: at width 300 and fill 1/3 the tip sits at 100 − 150 = −50.
    tip->SetAnchoredPosition({fill * w - 0.5f * w, tip->anchoredPosition().y});
}

void TimeBars::Hide() {
    for (auto& bar : mBars)
        if (engine::Image* image = bar.Get()) image->gameObject()->SetActive(false);
}

}  // namespace slingball
