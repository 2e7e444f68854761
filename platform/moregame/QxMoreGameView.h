#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "platform/moregame/MoreGameInfo.h"

namespace slingball {

// A promotion card: the child "GifPlay" plays the game's GIF in a loop (tinted white), the
// texts "Name", "Title" and "PlayText" show the game, and the child button "Play" and the
// card's own button open the game's store address. While it lives it is the card on screen.
class QxMoreGameView : public engine::Component {
public:
    std::string mUrl;
    std::string mMoregameName;

    // How a store address is opened: by the system's browser or store in a window, a log line
    // "moregame open:" + address where there is none (headless runs, tests). Replaceable.
    static inline std::function<void(const std::string&)> openUrl;

    static QxMoreGameView* LastMoreGameView() { return sLast.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Fill(const MoreGameInfo& info);
    // Opens mUrl when it is a web or store address (http, https, market); anything else is
    // refused with a log line.
    void OpenStore();

private:
    static inline engine::Ref<QxMoreGameView> sLast;
};

}  // namespace slingball
