/*
 * Draws the dotted aim path and takes it away again. ShowLine traces a path from the ball's
 * position along the current aim, spreads dots over it and moves ready-made dot and ring sprites
 * to those places; it creates no sprites itself. It indexes both sprite lists up to lineDotCount,
 * so each must hold at least that many entries, though an entry may be empty.
 */
#include "ball/AimLine.h"
#include "ball/BallControl.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "skills/SkillManager.h"

namespace slingball {

namespace {

// Takes channels from 0 to 255 and gives an opaque colour: 75, 240, 255 becomes about 0.294,
// 0.941, 1.
engine::Color Rgba(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

const engine::Color kRingColor = Rgba(87, 10, 102);
const engine::Color kExtendedDotColor = Rgba(75, 240, 255);
const engine::Color kExtendedRingColor = Rgba(13, 123, 226);

void Show(engine::SpriteRenderer* sprite, bool shown) {
    if (sprite) TolvikUtils::SetActive(sprite->gameObject(), shown);
}

}  // namespace

void BallControl::ShowLine() {
    TolvikUtils::SetActive(mAimLineGo.Get(), true);
    SkillManager* skills = SkillManager::Instance();
    // Without a SkillManager the line still works, with two reflections and a length of 5.
    int reflections = skills ? skills->aimReflectTime : 2;
    float maxLength = static_cast<float>(skills ? skills->aimLineMaxLength : 5);

    engine::Vector3 here = transform()->position();
    AimLine::TracePath({here.x, here.y}, AimLine::AimDirection(AimToAngle), reflections, mAimPath);

    // Each dot is switched only when it changes: a switch re-registers its renderers.
    const AimLine::Layout& layout = mAimLayout;
    // `layout` refers to mAimLayout, so the loop below reads what this call writes.
    AimLine::PlaceDots(mAimPath, maxLength, lineDotCount, AimLine::kDefaultAimLineMaxLength,
                       mAimLayout);
    for (int i = 0; i < lineDotCount; ++i) {
        engine::SpriteRenderer* dot = mAimLineDotList[i].Get();
        if (!dot) continue;
        engine::SpriteRenderer* ring = mAimLineRingList[i].Get();
        // An active dot may still wear the extended colours from the previous call, so the base
        // colours go back first.
        if (dot->gameObject()->activeSelf()) {
            dot->color = engine::Color::White();
            if (ring) ring->color = kRingColor;
        }
        const AimLine::Dot& placed = layout.dots[i];
        if (placed.shown) {
            dot->transform()->SetPosition({placed.position.x, placed.position.y, here.z});
            if (placed.extended) {
                dot->color = kExtendedDotColor;
                if (ring) ring->color = kExtendedRingColor;
            }
        }
        Show(dot, placed.shown);
    }
    if (engine::SpriteRenderer* last = mLastAimLineDotGo.Get()) {
        last->transform()->SetPosition({layout.last.position.x, layout.last.position.y, here.z});
        Show(last, layout.last.shown);
        if (layout.last.extended) {
            last->color = kExtendedDotColor;
            if (engine::SpriteRenderer* ring = mLastAimLineRingGo.Get())
                ring->color = kExtendedRingColor;
        }
    }
}

void BallControl::HideLine() {
    TolvikUtils::SetActive(mAimLineGo.Get(), false);
    for (auto& dot : mAimLineDotList) Show(dot.Get(), false);
}

}  // namespace slingball
