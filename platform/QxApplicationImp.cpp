/*
 * Registers the facade class with the component registry under the base that matches the platform
 * this build is compiled for.
 */
#include "platform/QxApplicationImp.h"

#include "engine/core/ComponentRegistry.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<QxApplicationImp> kQxApplicationImp(
    "QxApplicationImp", [](auto& t) {
#if defined(__ANDROID__)
        t.template Base<QxApplicationAndroidImp>();
#else
    t.template Base<QxApplicationStandaloneImp>();
#endif
    });

}  // namespace
}  // namespace slingball
