#pragma once

#include <string>

#include "engine/services/Analytics.h"

namespace slingball {

// The text form of an analytics value as the host receives it: integers in decimal, floats and
// doubles in their shortest exact form without a forced fraction ("0.5", "2"), flags as "true" /
// "false", texts as they are.
std::string AnalyticsValueText(const engine::AnalyticsValue& value);

// The parameters of a custom event as one text for the host: "key,value," for each entry in
// order with the last comma dropped, so "a,1,b,x" for a = 1, b = x; an empty map gives "".
std::string EncodeAnalyticsParams(const engine::AnalyticsParams& params);

}  // namespace slingball
