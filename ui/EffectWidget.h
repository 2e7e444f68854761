#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/Ease.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace slingball {

// Base of every animated screen panel (success, fail, skill choice, coin bar, tips ...). A panel
// is a template loaded by path and placed under a canvas (PanelManager::Create).
//
// Creation (Awake, while the template is being copied): finds the rectangle of the scene object
// "Canvas", takes or adds the panel's own canvas group, puts the panel at local (0, 0, 0) and
// calls SuperOnAwake(). When first active (Start) it calls SuperOnStart(). Subclasses put their
// own steps in these two hooks; Awake and Start belong to the base. A subclass registers with
// `t.template Base<EffectWidget>()` so that its template can set mCutScreen.
//
// Ready-made transitions. While one runs the panel lets touches through to nothing of its own
// (its group stops blocking raycasts), so a button cannot be pressed twice while it moves. The
// move and fade transitions tag their tweens with the panel's canvas group, the cut-screen ones
// with the panel's object; a new transition of a family replaces a running one of that family.
class EffectWidget : public engine::Component {
public:
    // The in-transitions hand the panel to their callback; the out-transitions call theirs
    // without arguments, just before the panel goes.
    template <class T>
    using PanelCallback = std::function<void(T*)>;
    using DoneCallback = std::function<void()>;

    static constexpr float kDuration = 0.3f;
    static constexpr const char* kCanvasName = "Canvas";

    // The rectangle of "Canvas": its height is the distance a panel slides.
    engine::Ref<engine::RectTransform> mCanvasScaler;
    // The panel's own group (alpha and touch blocking).
    engine::Ref<engine::CanvasGroup> mCanvasGroup;
    // A full-screen cover inside the panel, set on the template; only the cut-screen
    // transitions use it.
    engine::Ref<engine::CanvasGroup> mCutScreen;

    void Awake() final;
    void Start() final;

    // The panel's own creation step (Awake).
    virtual void SuperOnAwake() = 0;
    // The panel's own step when it is first active (Start).
    virtual void SuperOnStart() = 0;

    // Local position (0, canvas height × StartPos): 1 just above the screen, -1 just below.
    void PlaceToSide(int StartPos = 0);
    // The panel's group accepts touches (true) or lets them through (false).
    void SetBlocksRaycasts(bool isOpen);

    // Slides in from above / below to local (0, 0), fades in (unscaled time: full speed in slow
    // motion and pause), or uncovers from behind mCutScreen. When done the panel accepts
    // touches again and `callback` gets the panel (as a T; T is the panel's own type).
    template <class T = EffectWidget>
    void MoveInForUp(float duration = kDuration, engine::Ease ease = engine::Ease::InOutSine,
                     PanelCallback<T> callback = {}, float delay = 0) {
        StartMoveIn(1, duration, ease, BindPanel<T>(std::move(callback)), delay);
    }
    template <class T = EffectWidget>
    void MoveInForDown(float duration = kDuration, engine::Ease ease = engine::Ease::InOutSine,
                       PanelCallback<T> callback = {}, float delay = 0) {
        StartMoveIn(-1, duration, ease, BindPanel<T>(std::move(callback)), delay);
    }
    template <class T = EffectWidget>
    void FadeIn(float duration = kDuration, engine::Ease ease = engine::Ease::InOutSine,
                PanelCallback<T> callback = {}, float delay = 0) {
        StartFadeIn(duration, ease, BindPanel<T>(std::move(callback)), delay);
    }
    template <class T = EffectWidget>
    void BlankCutScreenIn(float duration = kDuration, engine::Ease ease = engine::Ease::InOutSine,
                          PanelCallback<T> callback = {}, float delay = 0) {
        StartCutScreenIn(duration, ease, BindPanel<T>(std::move(callback)), delay);
    }

    // Slides out to (x, ±canvas height), then calls `callback` and destroys the panel.
    void MoveOutToUpAndDestroy(DoneCallback callback = {}, float duration = kDuration,
                               engine::Ease ease = engine::Ease::InOutSine, float delay = 0);
    void MoveOutToDownAndDestroy(DoneCallback callback = {}, float duration = kDuration,
                                 engine::Ease ease = engine::Ease::InOutSine, float delay = 0);
    // Fades out on game time (no delay), then calls `callback` and destroys the panel if it is
    // still there.
    void FadeOutAndDestroy(DoneCallback callback = {}, float duration = kDuration,
                           engine::Ease ease = engine::Ease::Linear);
    // Shows mCutScreen and fades it in over the panel, then calls `callback` and destroys the
    // panel if it is still there.
    void BlankCutScreenDestroy(DoneCallback callback = {}, float duration = kDuration,
                               engine::Ease ease = engine::Ease::Linear, float delay = 0);
    // Destroys the panel (at the end of the frame) unless it is already going.
    void DirectDestroy();

    // Height of the "Canvas" rectangle; 0 without one.
    float CanvasHeight() const;

protected:
    EffectWidget() = default;
    EffectWidget(const EffectWidget&) = default;

private:
    template <class T>
    DoneCallback BindPanel(PanelCallback<T> callback) {
        if (!callback) return {};
        return engine::WhileAlive(this, [callback = std::move(callback)](EffectWidget& self) {
            if (T* panel = dynamic_cast<T*>(&self)) callback(panel);
        });
    }
    // A shown transition's completion: while the panel exists it takes touches again and
    // `done` runs.
    DoneCallback ShownThen(DoneCallback done);
    // A closing transition's completion: `callback` runs, then the panel goes if it still exists.
    DoneCallback ThenDestroy(DoneCallback callback);

    // The panel's group, taken or added on first need (a transition may run before Awake).
    engine::CanvasGroup* Group();
    void FindCanvas();
    void StartMoveIn(int side, float duration, engine::Ease ease, DoneCallback done, float delay);
    void StartFadeIn(float duration, engine::Ease ease, DoneCallback done, float delay);
    void StartCutScreenIn(float duration, engine::Ease ease, DoneCallback done, float delay);
    void StartMoveOut(int side, DoneCallback callback, float duration, engine::Ease ease,
                      float delay);
    // Without a cover the cut-screen transitions keep their timing and skip the picture.
    bool HasCover(const char* transition) const;
    void KillGroupTweens();
    void KillCutScreenTweens();
};

}  // namespace slingball
