/*
 * Fills a promotion card and opens its address on a click. Fill stores the address in mUrl and
 * connects the buttons; a click then reaches OpenStore, which checks the scheme before it calls
 * openUrl, or OpenInSystem when no replacement is set. Awake and OnDestroy maintain sLast, which
 * the promotion service reads to keep to one card at a time.
 */
#include "platform/moregame/QxMoreGameView.h"

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/moregame/GifPlayer.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<QxMoreGameView> kQxMoreGameView("QxMoreGameView", [](auto& t) {
    t.Method("OpenStore", &QxMoreGameView::OpenStore);
});

void OpenInSystem(const std::string& url) {
    engine::Log::Write("moregame open:" + url);
    std::string error;
    // Having no window is an expected case, for which the line logged above is the whole result.
    if (!engine::OpenUrlInSystem(url, error) && error != "no window")
        engine::Log::Error("moregame: cannot open " + url + ": " + error);
}

void SetText(engine::GameObject* card, std::string_view child, const std::string& text) {
    if (auto* label = TolvikUtils::FindComponent<engine::Text>(card, child)) label->text = text;
}

void OnClick(engine::GameObject* object, QxMoreGameView& view) {
    if (!object) return;
    if (auto* button = object->GetComponent<engine::Button>())
        button->onClick.AddFor(view, [&view] { view.OpenStore(); });
}

}  // namespace

void QxMoreGameView::Awake() {
    sLast = this;
}

void QxMoreGameView::OnDestroy() {
    // If a newer card has already taken over sLast, the end of this one must not clear it.
    if (sLast.Get() == this) sLast.Reset();
}

void QxMoreGameView::Fill(const MoreGameInfo& info) {
    mUrl = info.URL;
    mMoregameName = info.Name;
    engine::GameObject* card = gameObject();
    if (engine::GameObject* gif = TolvikUtils::FindObjectByNameInAllChildren(card, "GifPlay")) {
        auto* player = gif->GetComponent<GifPlayer>();
        // A template may leave the player out; it is added here before Play is called.
        if (!player) player = gif->AddComponent<GifPlayer>();
        if (auto* image = gif->GetComponent<engine::Image>()) image->color = engine::Color::White();
        player->Play(info.GifLocalPath, true);
    }
    SetText(card, "Name", info.Name);
    SetText(card, "Title", info.Title);
    SetText(card, "PlayText", info.ButtonText);
    // The card and its child "Play" lead to the same action, and OnClick skips an object that is
    // absent or has no Button.
    OnClick(card, *this);
    OnClick(TolvikUtils::FindObjectByNameInAllChildren(card, "Play"), *this);
}

void QxMoreGameView::OpenStore() {
    const bool allowed = mUrl.starts_with("https://") || mUrl.starts_with("http://") ||
                         mUrl.starts_with("market://");
    if (!allowed) {
        engine::Log::Error("moregame: refused to open the address \"" + mUrl +
                           "\" (only http, https and market)");
        return;
    }
    (openUrl ? openUrl : OpenInSystem)(mUrl);
}

}  // namespace slingball
