#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Problems with the animation events of every animator in `root`'s tree (inactive parts too):
// an event whose function no component on the animator's object registers, so that the call
// would reach nobody. One line each, starting with `source`.
std::vector<std::string> CheckAnimationEventReceivers(const GameObject& root,
                                                      std::string_view source);

}  // namespace engine
