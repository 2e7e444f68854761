#pragma once

#include "ui/EffectWidget.h"

namespace slingball {

// A page of the fail panel's templates that a template may carry; no behaviour of its own.
class FailRebornPanel : public EffectWidget {
public:
    void SuperOnAwake() override {}
    void SuperOnStart() override {}
};

}  // namespace slingball
