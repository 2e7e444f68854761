#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace slingball {

// The leaderboard button of the home screen: hidden where the game service is not supported;
// a click opens the service's leaderboard and reports "setting" with "type" = "GameCenter".
// Needs an engine::Button on its object.
class RankBtn : public engine::Component {
public:
    void Start() override;
    void OnClick();
};

}  // namespace slingball
