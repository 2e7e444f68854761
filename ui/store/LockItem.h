#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/Analytics.h"
#include "game/GameTypes.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace slingball {

class ChangeClothPanel;
class ItemTemplate;

// One ball of the wardrobe ("UI/Prefabs/BallElement"): its picture "item", and one of four
// controls by its state: the coin price "priceboard" (text "price"), "useboard" (wear it),
// "usingboard" (worn now) and "getfreeboard" (videos watched of those needed, text "count"). A
// press on the entry does what the control shown says. Animator states: "BallElement@Idle",
// "BallElement@Using".
class LockItem : public engine::Component {
public:
    static constexpr const char* kGetFreeKey = "GetFree:";  // + item key: videos watched
    static constexpr const char* kPictureFolder = "Entities/Textures/ball/ball_";

    engine::Ref<ChangeClothPanel> clothUI;
    LockType lockState = LockType::Unlock;
    engine::Ref<engine::Button> elementBtn;
    engine::Ref<engine::GameObject> coinButton, usingGo, selectButton, getFreeButton, newIconGo,
        itemGo;
    engine::Ref<engine::Text> btnText;
    std::string itemKey;
    int itemNo = 0;
    const ItemTemplate* itemTemplate = nullptr;

    // Shows the wardrobe row `key` ("ball:3"); an unknown key is logged and shows nothing.
    void Load(const std::string& key);
    // Redraws the control of the stored state.
    void DoRefresh();
    // A press on the entry.
    void OnClick();

    // Videos watched toward this ball.
    int VideosWatched() const;

private:
    void FindParts();
    void Select();
    void CoinUnlock();
    void WatchVideo();
    void OnVideoEnd(bool finished);
    void Won();
    void Report(const std::string& event, const engine::AnalyticsParams& params) const;
};

}  // namespace slingball
