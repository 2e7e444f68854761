/*
 * Both resolvers go through one table lookup, which logs a missing key, and then copy the row's
 * fields into the caller's references.
 */
#include "core/Sound2DKey2AudioProxy.h"

#include "config/SoundTemplate.h"
#include "engine/core/Log.h"

namespace slingball {

namespace {
const SoundTemplate* Row(const std::string& key) {
    const SoundTemplate* row = SoundTemplate::Tem(key);
    if (!row) engine::Log::Error("SoundTemplate: no row for the sound key '" + key + "'");
    return row;
}
}  // namespace

bool Sound2DKey2AudioProxy::OnKey2Audio(const std::string& key, std::string& clipPath, bool& isLoop,
                                        float& delay, float& volume) {
    const SoundTemplate* row = Row(key);
    if (!row) {
        // A miss overwrites the outputs too, so a caller that ignores the result does not go on
        // with values left from an earlier key.
        clipPath.clear();
        isLoop = false;
        delay = 0;
        volume = 0;
        return false;
    }
    clipPath = row->ClipPath;
    isLoop = row->IsLoop;
    delay = row->Delay;
    volume = row->volume;
    return true;
}

bool Sound2DKey2AudioProxy::OnKey2AudioNoParam(const std::string& key, std::string& clipPath) {
    const SoundTemplate* row = Row(key);
    clipPath = row ? row->ClipPath : std::string();
    return row != nullptr;
}

}  // namespace slingball
