#pragma once

#include "ui/EffectWidget.h"

namespace slingball {

// The add-time page of the fail panel that a template may carry; no behaviour of its own.
class FailAddTimePanel : public EffectWidget {
public:
    void SuperOnAwake() override {}
    void SuperOnStart() override {}
};

}  // namespace slingball
