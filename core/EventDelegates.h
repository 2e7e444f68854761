#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The game's multicast event types, all one template (engine::BasicEvent): handlers run in
// subscription order, raising an empty event does nothing, Add returns a handle for Remove.
using ED_Void = engine::Event<>;
using ED_Void_I = engine::Event<int>;
using ED_Void_B = engine::Event<bool>;
using ED_Void_F = engine::Event<float>;
using ED_Void_S = engine::Event<const std::string&>;
using ED_Bool_I = engine::BasicEvent<bool, int>;
using ED_Void_Go = engine::Event<engine::GameObject*>;
using ED_Void_Go_I = engine::Event<engine::GameObject*, int>;

template <class A>
using ED_1Param = engine::Event<A>;
template <class A, class B>
using ED_2Param = engine::Event<A, B>;
template <class A, class B, class C>
using ED_3Param = engine::Event<A, B, C>;
template <class A, class B, class C, class D>
using ED_4Param = engine::Event<A, B, C, D>;

template <class R>
using ED_0Param_Return = engine::BasicEvent<R>;
template <class R, class A>
using ED_1Param_Return = engine::BasicEvent<R, A>;
template <class R, class A, class B>
using ED_2Param_Return = engine::BasicEvent<R, A, B>;
template <class R, class A, class B, class C>
using ED_3Param_Return = engine::BasicEvent<R, A, B, C>;
template <class R, class A, class B, class C, class D>
using ED_4Param_Return = engine::BasicEvent<R, A, B, C, D>;

}  // namespace slingball
