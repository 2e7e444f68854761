#pragma once

#include <string>

#include "engine/core/Component.h"

namespace slingball {

// The developer scene "MoreGame": starts the promotion service for this game against `host`
// (the command line's --moregame-host) and shows a card under "Canvas" as soon as one GIF is
// ready, so that a person can watch the service work against a host of their own.
class MoreGameShowcase : public engine::Component {
public:
    static constexpr const char* kGameId = "slingball";
    static inline std::string host;

    void Start() override;
    void Update() override;
};

}  // namespace slingball
