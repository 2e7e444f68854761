/*
 * Hands the game id and the host to the promotion service once in Start, then asks on every Update
 * whether a card can be shown, so the first card appears in whichever frame finds a GIF ready.
 */
#include "platform/moregame/MoreGameShowcase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/moregame/QxMoreGame.h"
#include "platform/moregame/QxMoreGameView.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<MoreGameShowcase> kMoreGameShowcase("MoreGameShowcase",
                                                                        [](auto&) {});

}  // namespace

void MoreGameShowcase::Start() {
    if (host.empty()) {
        engine::Log::Error("MoreGame scene: no host; start with --moregame-host URL");
        return;
    }
    if (QxMoreGame* service = QxMoreGame::Instance()) service->Fetch(kGameId, host);
}

void MoreGameShowcase::Update() {
    QxMoreGame* service = QxMoreGame::Instance();
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    // CanShow is false while a card lives, so polling every frame still gives one card at a time.
    if (service && canvas && service->CanShow()) service->Show(canvas->transform());
}

}  // namespace slingball
