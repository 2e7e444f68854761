/*
 * Releases assets that are no longer in use as soon as the blank scene starts, after writing a
 * line to the log.
 */
#include "game/LoadingBlankScene.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace slingball {

static const engine::ComponentRegistration<LoadingBlankScene> kLoadingBlankScene(
    "LoadingBlankScene");

void LoadingBlankScene::Start() {
    engine::Log::Write("Loading Blank Scene: release resources.");
    engine::Resources::UnloadUnusedAssets();
}

}  // namespace slingball
