#pragma once

#if defined(__ANDROID__)
#include "platform/QxApplicationAndroidImp.h"
#else
#include "platform/QxApplicationStandaloneImp.h"
#endif

namespace slingball {

// The facade implementation of this build, under the game's own class: the Android host
// bridge on Android, the desktop implementation everywhere else. It adds nothing.
#if defined(__ANDROID__)
class QxApplicationImp : public QxApplicationAndroidImp {};
#else
class QxApplicationImp : public QxApplicationStandaloneImp {};
#endif

}  // namespace slingball
