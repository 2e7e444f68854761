#include "engine/core/ComponentRegistry.h"
#include "tests/engine/level/LevelTestSupport.h"

namespace level_test {
namespace {

const engine::ComponentRegistration<LevelMover> kLevelMover("LevelMover", [](auto& t) {
    t.Field("route", &LevelMover::route);
    t.Field("loop", &LevelMover::loop);
    t.Field("speed", &LevelMover::speed);
});

// A field added to LevelProbe needs its own line here to be known by name.
const engine::ComponentRegistration<LevelProbe> kLevelProbe("LevelProbe", [](auto& t) {
    t.Field("hp", &LevelProbe::hp);
    t.Field("speed", &LevelProbe::speed);
    t.Field("armed", &LevelProbe::armed);
    t.Field("label", &LevelProbe::label);
    t.Field("tint", &LevelProbe::tint);
    t.Field("list", &LevelProbe::list);
    t.Field("record", &LevelProbe::record);
    t.Field("offset", &LevelProbe::offset);
    t.Field("path", &LevelProbe::path);
    t.Field("next", &LevelProbe::next);
    t.Field("waypoint", &LevelProbe::waypoint);
    t.Field("mover", &LevelProbe::mover);
    t.Field("tileAsset", &LevelProbe::tileAsset);
});

}  // namespace
}  // namespace level_test
