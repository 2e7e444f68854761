/*
 * Registers RecordingPanel by name, with EffectWidget as its base, so templates can use it.
 */
#include "tests/ui/PanelFixture.h"

namespace slingball::ui_test {
namespace {

const engine::ComponentRegistration<RecordingPanel> kRecordingPanel("RecordingPanel", [](auto& t) {
    t.template Base<EffectWidget>();
});

}  // namespace
}  // namespace slingball::ui_test
