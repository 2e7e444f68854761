#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "ui/EffectWidget.h"

namespace slingball {

// The panel factory: spawns a panel template by path under a canvas object and starts its
// in-transition. Most panels animate themselves and are created with CloseType::None.
class PanelManager {
public:
    enum class CloseType : int32_t {
        None = 0,
        CutScreen = 1,
        MoveInForUp = 2,
        MoveInForDown = 3,
        MoveOutToDownAndDestroy = 4,
        MoveOutToUpAndDestroy = 5,
        FadeIn = 6,
    };

    // A cut-screen creation always waits this long before uncovering, whatever delay is given.
    static constexpr float kCutScreenDelay = 0.6f;
    static constexpr float kDefaultDuration = 0.9f;

    // Spawns a copy of the template at `path` under `parent` and takes its T (whose
    // SuperOnAwake has run by then), hands it to `callback`, then starts the transition of
    // `type` with `duration`, `ease`, `tweencallback` and `delay`: CutScreen uncovers after
    // kCutScreenDelay; MoveInForUp, MoveInForDown and FadeIn run the transition of that name;
    // None and the out-types start nothing. Returns the panel, or none when the path holds no
    // template (logged) or the template has no T (logged; the copy is removed).
    template <class T>
    static T* Create(std::string_view path, engine::Transform* parent,
                     EffectWidget::PanelCallback<T> callback = {}, CloseType type = CloseType::None,
                     float duration = kDefaultDuration, engine::Ease ease = engine::Ease::InOutSine,
                     EffectWidget::PanelCallback<T> tweencallback = {}, float delay = 0) {
        engine::GameObject* go = Spawn(path, parent);
        if (!go) return nullptr;
        T* panel = go->GetComponent<T>();
        if (!panel) {
            ReportMissingPanel(path, go, typeid(T));
            return nullptr;
        }
        engine::Ref<T> ref(panel);
        if (callback) callback(panel);
        panel = ref.Get();
        if (!panel || type == CloseType::None || type == CloseType::MoveOutToDownAndDestroy ||
            type == CloseType::MoveOutToUpAndDestroy)
            return panel;
        if constexpr (std::is_base_of_v<EffectWidget, T>) {
            switch (type) {
                case CloseType::CutScreen:
                    panel->template BlankCutScreenIn<T>(duration, ease, std::move(tweencallback),
                                                        kCutScreenDelay);
                    break;
                case CloseType::MoveInForUp:
                    panel->template MoveInForUp<T>(duration, ease, std::move(tweencallback), delay);
                    break;
                case CloseType::MoveInForDown:
                    panel->template MoveInForDown<T>(duration, ease, std::move(tweencallback),
                                                     delay);
                    break;
                case CloseType::FadeIn:
                    panel->template FadeIn<T>(duration, ease, std::move(tweencallback), delay);
                    break;
                default:
                    break;
            }
        } else {
            ReportNoTransition(path, type);
        }
        return panel;
    }

    // Loads the named scene alone.
    static void LoadScene(const std::string& sceneName);

private:
    static engine::GameObject* Spawn(std::string_view path, engine::Transform* parent);
    static void ReportMissingPanel(std::string_view path, engine::GameObject* copy,
                                   const std::type_info& type);
    static void ReportNoTransition(std::string_view path, CloseType type);
};

}  // namespace slingball
