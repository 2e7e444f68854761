/*
 * Builds tweens for transforms, UI rectangles, colours, audio volume and free getter and setter
 * pairs, plus a delayed call. A shortcut wraps a property in a getter and a setter, a helper puts
 * them in a new core, and Start hands it to the manager. No value is read yet: the start value
 * comes from the getter when the tween first runs. The lambdas hold raw pointers, so the object is
 * also passed as the target, which lets the manager end the tween once the object is gone.
 */
#include "engine/tween/TweenShortcuts.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorTarget.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// -2, NaN and infinity all become 0; an infinite loop length would leave the tween no end to
// reach.
double Seconds(float duration) {
    return std::isfinite(duration) ? std::max(0.f, duration) : 0.0;
}

// The manager and the returned handle share the tween; without an engine the handle is its sole
// owner and no manager steps it.
Tween Start(std::shared_ptr<detail::TweenCore> core, Object* target) {
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        Log::Error("Tween: no engine is running; the tween will never run");
        return Tween(std::move(core));
    }
    if (target) {
        core->target = target;
        // Kept apart from the reference so that TargetLost can tell a target that has gone from a
        // tween that had none.
        core->hasTarget = true;
    }
    manager->Add(core);
    return Tween(std::move(core));
}

template <class T>
Tween Value(TweenFunction<T()> getter, TweenFunction<void(const T&)> setter, const T& end,
            float duration, Object* target) {
    auto core = detail::MakeTweenCore<detail::ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = end;
    core->duration = Seconds(duration);
    return Start(std::move(core), target);
}

bool Check(const void* target, const char* shortcut) {
    if (target) return true;
    Log::Error(std::string(shortcut) + ": no target given; nothing is tweened");
    return false;
}

// Brings an angle into the range from -180 up to but not including 180. For 350, 530 leaves 170
// and the result is -10. For -190, fmod keeps the sign and gives -10, which is lifted to 350 for a
// result of 170.
float WrapAngle(float degrees) {
    float a = std::fmod(degrees + 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a - 180.f;
}

Tween Rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode, bool local) {
    auto core = detail::MakeTweenCore<detail::ValueTween<Vector3>>();
    if (local) {
        core->getter = [t] { return t->localEulerAngles(); };
        core->setter = [t](const Vector3& v) { t->SetLocalEulerAngles(v); };
    } else {
        core->getter = [t] { return t->eulerAngles(); };
        core->setter = [t](const Vector3& v) { t->SetEulerAngles(v); };
    }
    // Fast turns each axis the short way: from 350 to 10 the difference of -340 wraps to 20, so
    // the setter receives values from 350 up to 370. Other modes use the plain difference of -340,
    // and a relative tween skips changeFor altogether.
    if (mode == RotateMode::Fast)
        core->changeFor = [](const Vector3& start, const Vector3& end) {
            return Vector3(WrapAngle(end.x - start.x), WrapAngle(end.y - start.y),
                           WrapAngle(end.z - start.z));
        };
    core->endValue = endEuler;
    core->duration = Seconds(duration);
    return Start(std::move(core), t);
}

Tween Jump(Transform* t, const Vector3& end, float power, int jumps, float duration, bool local) {
    auto core = detail::MakeTweenCore<detail::JumpTween>();
    if (local) {
        core->getter = [t] { return t->localPosition(); };
        core->setter = [t](const Vector3& v) { t->SetLocalPosition(v); };
    } else {
        core->getter = [t] { return t->position(); };
        core->setter = [t](const Vector3& v) { t->SetPosition(v); };
    }
    core->endValue = end;
    core->power = power;
    // Zero or a negative count still gives one arc.
    core->jumps = std::max(jumps, 1);
    core->duration = Seconds(duration);
    return Start(std::move(core), t);
}

}  // namespace

// If the object stands at x = 0 now but at x = 5 when the tween first runs, a move to 10 starts
// from 5 and reaches 7.5 at half progress.
Tween DOMove(Transform* t, const Vector3& end, float duration) {
    if (!Check(t, "DOMove")) return {};
    return Value<Vector3>([t] { return t->position(); },
                          [t](const Vector3& v) { t->SetPosition(v); }, end, duration, t);
}

// The setter reads the position afresh and replaces x alone, so a tween of y can run beside it; a
// position kept from the start would undo that one's changes.
Tween DOMoveX(Transform* t, float x, float duration) {
    if (!Check(t, "DOMoveX")) return {};
    return Value<float>([t] { return t->position().x; },
                        [t](const float& v) {
                            Vector3 p = t->position();
                            p.x = v;
                            t->SetPosition(p);
                        },
                        x, duration, t);
}

Tween DOMoveY(Transform* t, float y, float duration) {
    if (!Check(t, "DOMoveY")) return {};
    return Value<float>([t] { return t->position().y; },
                        [t](const float& v) {
                            Vector3 p = t->position();
                            p.y = v;
                            t->SetPosition(p);
                        },
                        y, duration, t);
}

Tween DOLocalMove(Transform* t, const Vector3& end, float duration) {
    if (!Check(t, "DOLocalMove")) return {};
    return Value<Vector3>([t] { return t->localPosition(); },
                          [t](const Vector3& v) { t->SetLocalPosition(v); }, end, duration, t);
}

Tween DOLocalMoveX(Transform* t, float x, float duration) {
    if (!Check(t, "DOLocalMoveX")) return {};
    return Value<float>([t] { return t->localPosition().x; },
                        [t](const float& v) {
                            Vector3 p = t->localPosition();
                            p.x = v;
                            t->SetLocalPosition(p);
                        },
                        x, duration, t);
}

Tween DOLocalMoveY(Transform* t, float y, float duration) {
    if (!Check(t, "DOLocalMoveY")) return {};
    return Value<float>([t] { return t->localPosition().y; },
                        [t](const float& v) {
                            Vector3 p = t->localPosition();
                            p.y = v;
                            t->SetLocalPosition(p);
                        },
                        y, duration, t);
}

Tween DOJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    if (!Check(t, "DOJump")) return {};
    return Jump(t, end, jumpPower, numJumps, duration, false);
}

Tween DOLocalJump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    if (!Check(t, "DOLocalJump")) return {};
    return Jump(t, end, jumpPower, numJumps, duration, true);
}

Tween DORotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    if (!Check(t, "DORotate")) return {};
    return Rotate(t, endEuler, duration, mode, false);
}

Tween DOLocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    if (!Check(t, "DOLocalRotate")) return {};
    return Rotate(t, endEuler, duration, mode, true);
}

Tween DOScale(Transform* t, const Vector3& end, float duration) {
    if (!Check(t, "DOScale")) return {};
    return Value<Vector3>([t] { return t->localScale(); },
                          [t](const Vector3& v) { t->SetLocalScale(v); }, end, duration, t);
}

// The null check is left to the other overload. Axes change by their own amounts: from (1, 2, 1)
// to 3 these are 2, 1 and 2.
Tween DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vector3(end, end, end), duration);
}

Tween DOAnchorPos(RectTransform* r, const Vector2& end, float duration) {
    if (!Check(r, "DOAnchorPos")) return {};
    return Value<Vector2>([r] { return r->anchoredPosition(); },
                          [r](const Vector2& v) { r->SetAnchoredPosition(v); }, end, duration, r);
}

// Takes y from the rectangle at the time of writing, so DOAnchorPosY can run beside it.
Tween DOAnchorPosX(RectTransform* r, float x, float duration) {
    if (!Check(r, "DOAnchorPosX")) return {};
    return Value<float>([r] { return r->anchoredPosition().x; },
                        [r](const float& v) {
                            r->SetAnchoredPosition({v, r->anchoredPosition().y});
                        },
                        x, duration, r);
}

Tween DOAnchorPosY(RectTransform* r, float y, float duration) {
    if (!Check(r, "DOAnchorPosY")) return {};
    return Value<float>([r] { return r->anchoredPosition().y; },
                        [r](const float& v) {
                            r->SetAnchoredPosition({r->anchoredPosition().x, v});
                        },
                        y, duration, r);
}

Tween DOSizeDelta(RectTransform* r, const Vector2& end, float duration) {
    if (!Check(r, "DOSizeDelta")) return {};
    return Value<Vector2>([r] { return r->sizeDelta(); },
                          [r](const Vector2& v) { r->SetSizeDelta(v); }, end, duration, r);
}

// The cast finds the Object that c is part of. If there is none it gives null and the tween runs
// without a target, so c must then stay alive for as long as the tween runs.
Tween DOFade(ColorTarget* c, float endAlpha, float duration) {
    if (!Check(c, "DOFade")) return {};
    return Value<float>([c] { return c->GetAlpha(); }, [c](const float& a) { c->SetAlpha(a); },
                        endAlpha, duration, dynamic_cast<Object*>(c));
}

// Drives all four channels, so it writes alpha too and would compete with a DOFade on the same
// object.
Tween DOColor(ColorTarget* c, const Color& end, float duration) {
    if (!Check(c, "DOColor")) return {};
    return Value<Color>([c] { return c->GetColor(); }, [c](const Color& v) { c->SetColor(v); }, end,
                        duration, dynamic_cast<Object*>(c));
}

Tween DOFade(AudioSource* s, float endVolume, float duration) {
    if (!Check(s, "DOFade")) return {};
    return Value<float>([s] { return s->volume; }, [s](const float& v) { s->volume = v; },
                        endVolume, duration, s);
}

Tween DOTo(TweenFunction<float()> getter, TweenFunction<void(float)> setter, float end,
           float duration) {
    return Value<float>(
        std::move(getter),
        [setter = std::move(setter)](const float& v) {
            // The wrapper adapts a setter taking float by value to the const reference the core
            // expects. It makes the core's setter non-empty even when the caller's is empty, so
            // ValueTween's own test passes and this one is needed.
            if (setter) setter(v);
        },
        end, duration, nullptr);
}

// An empty getter makes the tween start from a default value. With no target, kills by object
// match it through its id alone, and whatever the functions capture must live as long as it runs.
Tween DOTo(TweenFunction<Vector2()> getter, TweenFunction<void(const Vector2&)> setter,
           const Vector2& end, float duration) {
    return Value<Vector2>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween DOTo(TweenFunction<Vector3()> getter, TweenFunction<void(const Vector3&)> setter,
           const Vector3& end, float duration) {
    return Value<Vector3>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween DOTo(TweenFunction<Color()> getter, TweenFunction<void(const Color&)> setter,
           const Color& end, float duration) {
    return Value<Color>(std::move(getter), std::move(setter), end, duration, nullptr);
}

// The wait is the length of a tween with no getter or setter, and completion makes the call. A
// plain kill drops fn uncalled, while a kill with complete set runs it at once.
Tween DelayedCall(float delay, TweenFunction<void()> fn, bool unscaled) {
    auto core = detail::MakeTweenCore<detail::ValueTween<float>>();
    core->duration = Seconds(delay);
    core->ease = Ease::Linear;
    core->onComplete = std::move(fn);
    core->unscaled = unscaled;
    return Start(std::move(core), nullptr);
}

}  // namespace engine
