/*
 * Start decides whether the button stays: with no facade, or one without leaderboard support such
 * as the desktop one, it deactivates its object and connects nothing; otherwise clicks run
 * OnClick.
 */
#include "platform/RankBtn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/GameAchievement.h"
#include "platform/QxApplication.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<RankBtn> kRankBtn("RankBtn", [](auto& t) {
    t.Method("OnClick", &RankBtn::OnClick);
});

}  // namespace

void RankBtn::Start() {
    QxApplication* facade = GameAchievement::Facade();
    if (!facade || !facade->leaderboardSupported()) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.AddFor(*this, [this] { OnClick(); });
}

void RankBtn::OnClick() {
    // Fetched and checked again because OnClick is also registered by name and can run without
    // Start's check.
    QxApplication* facade = GameAchievement::Facade();
    if (!facade) return;
    facade->ShowLeaderboard();
    facade->EngineAnalyticsCustom("setting", "type", "GameCenter");
}

}  // namespace slingball
