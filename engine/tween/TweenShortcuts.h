#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class AudioSource;
class ColorTarget;
class Object;
class RectTransform;
class Transform;

// How a rotation tween reaches its end angles: the shortest way round each axis, or exactly
// through the difference of the angles (more than a full turn if asked).
enum class RotateMode { Fast, FastBeyond360 };

// Shortcuts that create a running tween. Each one targets what it animates (the tween ends
// silently when that object is destroyed), starts from the value found when it first runs, and
// returns a handle for chaining options. A null target logs an error and gives an empty handle.

// World / local position; the X and Y forms change that coordinate only.
Tween DOMove(Transform* transform, const Vector3& end, float duration);
Tween DOMoveX(Transform* transform, float x, float duration);
Tween DOMoveY(Transform* transform, float y, float duration);
Tween DOLocalMove(Transform* transform, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform* transform, float x, float duration);
Tween DOLocalMoveY(Transform* transform, float y, float duration);
// Along the straight line to `end` while the height follows `numJumps` arcs of `jumpPower`
// above that line (world / local position).
Tween DOJump(Transform* transform, const Vector3& end, float jumpPower, int numJumps,
             float duration);
Tween DOLocalJump(Transform* transform, const Vector3& end, float jumpPower, int numJumps,
                  float duration);
// To Euler angles in degrees (world / local rotation).
Tween DORotate(Transform* transform, const Vector3& endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, const Vector3& endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DOScale(Transform* transform, const Vector3& end, float duration);
Tween DOScale(Transform* transform, float end, float duration);

// UI rectangles.
Tween DOAnchorPos(RectTransform* rect, const Vector2& end, float duration);
Tween DOAnchorPosX(RectTransform* rect, float x, float duration);
Tween DOAnchorPosY(RectTransform* rect, float y, float duration);
Tween DOSizeDelta(RectTransform* rect, const Vector2& end, float duration);

// Alpha or colour of a sprite, image, text, canvas group or line.
Tween DOFade(ColorTarget* target, float endAlpha, float duration);
Tween DOColor(ColorTarget* target, const Color& end, float duration);
// Volume of an audio source.
Tween DOFade(AudioSource* source, float endVolume, float duration);

// Any value through a getter and a setter. Without SetTarget nothing guards the objects the
// functions reach: give the tween the target whose life they depend on.
Tween DOTo(TweenFunction<float()> getter, TweenFunction<void(float)> setter, float end,
           float duration);
Tween DOTo(TweenFunction<Vector2()> getter, TweenFunction<void(const Vector2&)> setter,
           const Vector2& end, float duration);
Tween DOTo(TweenFunction<Vector3()> getter, TweenFunction<void(const Vector3&)> setter,
           const Vector3& end, float duration);
Tween DOTo(TweenFunction<Color()> getter, TweenFunction<void(const Color&)> setter,
           const Color& end, float duration);

// Calls `fn` after `delay` seconds (game time, or unscaled); a tween like any other, so it can
// carry an id and be killed.
Tween DelayedCall(float delay, TweenFunction<void()> fn, bool unscaled = false);

}  // namespace engine
