#pragma once

#include <string>

namespace slingball {

// The resolvers the facade installs into SampleSound2D: a sound key to its row of the sound
// table (SoundTemplate). A key without a row is a data error: it is logged and the answer is
// false with the outputs left empty.
class Sound2DKey2AudioProxy {
public:
    static bool OnKey2Audio(const std::string& key, std::string& clipPath, bool& isLoop,
                            float& delay, float& volume);
    static bool OnKey2AudioNoParam(const std::string& key, std::string& clipPath);
};

}  // namespace slingball
