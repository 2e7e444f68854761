#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace slingball {

// The difficulty bar: how many big levels in a row were finished without dying (at most 15),
// drawn as a strip "progress" slid left by progressX per point, an icon row "iconLayer" that
// steps up by iconY every three points, and the coin bonus "num" ("{0}%", 100 + 20 per point).
// Acts wherever a template carries it.
class DifficultProgress : public engine::Component {
public:
    static constexpr int kMaxPoint = 15;

    float progressX = 80;
    float iconY = 50;
    // The point on show.
    int currentDifficultPoint = 0;

    // The difficulty point now: min(MBigLevelFinishBeforeDie, 15).
    static int CurrentPoint();
    // The strip's anchored x and the icon row's anchored y at point p.
    float ProgressXAt(int point) const;
    float IconYAt(int point) const;
    // The bonus text at point p, "100%" … "400%".
    static std::string BonusText(int point);

    void Awake() override;
    void Start() override;

    // Reads the point again; on a change slides the strip and the icon row there in 0.5 s.
    void Refresh();

private:
    engine::Ref<engine::RectTransform> progressRectTrans, iconLayerRectTrans;
    engine::Ref<engine::Text> mCoinNumText;
};

}  // namespace slingball
