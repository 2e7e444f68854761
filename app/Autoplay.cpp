#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ShotSearch.h"
#include "app/UiClick.h"
#include "ball/AimLine.h"
#include "ball/BallControl.h"
#include "ball/HandlePanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Screen.h"
#include "game/GameManager.h"
#include "level/SkillBox.h"
#include "level/Target.h"

namespace slingball {

namespace {

// A drag this far (screen pixels) sets the aim; the finger holds it this long (real seconds).
constexpr float kDragPixels = 160;
constexpr double kHoldSeconds = 0.12;
// A new shot once the ball is this slow, or this long after the last one.
constexpr float kRestingSpeed = 3.0f;
constexpr double kShotInterval = 1.0;
// A shot at the earliest this long after the last one when the ball runs into danger.
constexpr double kReactSeconds = 0.2;

// The panel buttons a player presses, in order of preference, by the names the panels give
// them. `onlyWith` names a button that must be on offer too (the chest's "Get" beside its
// "Discard", not the skill cards' re-roll "Get").
struct MenuChoice {
    const char* button;
    const char* onlyWith;
};
constexpr MenuChoice kMenuChoices[] = {
    {"Skill1", nullptr},        // skill selection: the first card
    {"USE", nullptr},           // skill chest, opened: use the skill
    {"Get", "Discard"},         // skill chest: open it (a video)
    {"Discard", nullptr},       // skill chest that would not open
    {"BtnClose", nullptr},      // chest room, every box open: leave
    {"BtnNo", nullptr},         // chest room, keys spent: leave without the key video
    {"ChestElement", nullptr},  // chest room: the next closed box, while keys last
    {"Continue", nullptr},      // success: on to the next big level
    {"ChestRoom", nullptr},     // success with three keys: the only way on
    {"Reborn", nullptr},        // fail: the rebirth on offer (a video)
    {"Retry", nullptr},         // fail: start the big level again
    {"Nothanks", nullptr},      // fail: to the page with the retry
    {"Skip", nullptr},          // fail: the last way on
};

BallControl* FindBall() {
    engine::GameObject* go = engine::GameObject::Find("ball");
    return go ? go->GetComponent<BallControl>() : nullptr;
}

std::vector<Target*> StandingTargets() {
    std::vector<Target*> targets;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (Target* t : root->GetComponentsInChildren<Target>(false))
                if (t->isActiveAndEnabled() && t->lifeNum != 0) targets.push_back(t);  // 0: down
    }
    return targets;
}

// Whether a ball-sized cast from `from` meets `goal` (or a part of it) before anything else.
bool InPlainSight(engine::Vector2 from, const engine::Transform& goal) {
    engine::Vector3 to3 = goal.position();
    engine::Vector2 to{to3.x, to3.y};
    engine::Vector2 delta = to - from;
    float distance = glm::length(delta);
    if (distance < 1e-4f) return true;
    engine::RaycastHit2D hit = engine::Physics2D::CircleCast(
        from, AimLine::kBallRadius, delta / distance, distance, AimLine::ObstacleMask());
    if (!hit.collider) return true;
    for (engine::Transform* t = hit.collider->transform(); t; t = t->parent())
        if (t == &goal) return true;
    return false;
}

// A skill box standing in plain sight: a player takes it before the last target ends the level,
// for the skill cards it brings.
const SkillBox* SkillBoxInSight(engine::Vector2 from) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
            for (const SkillBox* box : root->GetComponentsInChildren<SkillBox>(false))
                if (box->isActiveAndEnabled() && InPlainSight(from, *box->transform())) return box;
    return nullptr;
}

engine::Vector2 Towards(engine::Vector2 from, const engine::Transform& goal) {
    engine::Vector3 p = goal.position();
    engine::Vector2 delta = engine::Vector2{p.x, p.y} - from;
    float length = glm::length(delta);
    return length < 1e-4f ? engine::Vector2{0, 1} : delta / length;
}

}  // namespace

std::optional<engine::Vector2> Autoplay::ChooseHeading(const BallControl& ball) {
    engine::Vector3 here3 = ball.transform()->position();
    engine::Vector2 here{here3.x, here3.y};
    std::vector<Target*> targets = StandingTargets();
    if (targets.empty()) return std::nullopt;
    if (const SkillBox* box = SkillBoxInSight(here)) return Towards(here, *box->transform());
    if (std::optional<ShotSearch::Shot> shot = ShotSearch::Best(here, targets)) {
        char line[160];
        std::snprintf(
            line, sizeof line,
            "autoplay: shot from (%.2f, %.2f) along (%.3f, %.3f), %d bend(s), %.1f units%s", here.x,
            here.y, shot->heading.x, shot->heading.y, shot->bends, shot->length,
            shot->safe ? "" : ", risky");
        engine::Log::Write(line);
        return shot->heading;
    }
    // No safe path found: straight at the nearest target, trusting the walls.
    auto distanceTo = [&](const Target* t) {
        engine::Vector3 p = t->transform()->position();
        return glm::length(engine::Vector2{p.x, p.y} - here);
    };
    std::sort(targets.begin(), targets.end(),
              [&](const Target* a, const Target* b) { return distanceTo(a) < distanceTo(b); });
    const Target* chosen = targets.front();
    for (const Target* t : targets)
        if (InPlainSight(here, *t->transform())) {
            chosen = t;
            break;
        }
    return Towards(here, *chosen->transform());
}

engine::GameObject* Autoplay::ChooseMenuButton() const {
    for (const MenuChoice& choice : kMenuChoices) {
        engine::GameObject* button = FindClickable(choice.button);
        if (!button || (choice.onlyWith && !FindClickable(choice.onlyWith))) continue;
        bool pressedBefore = std::any_of(mPressed.begin(), mPressed.end(),
                                         [&](const auto& p) { return p.Get() == button; });
        if (!pressedBefore) return button;
    }
    return nullptr;
}

bool Autoplay::MenuStep(double now) {
    if (now - mLastPress < kSettleSeconds) return true;
    std::erase_if(mPressed, [](const auto& p) { return !p; });
    engine::GameObject* button = ChooseMenuButton();
    if (!button) {
        mOnOffer = nullptr;
        return false;
    }
    if (mOnOffer.Get() != button) {
        mOnOffer = button;
        mOnOfferSince = now;
    }
    if (now - mOnOfferSince < kReadSeconds) return true;
    std::string why;
    if (!Click(*button, why)) engine::Log::Write("autoplay: cannot press: " + why);
    mPressed.emplace_back(button);
    mLastPress = now;
    mOnOffer = nullptr;
    return true;
}

void Autoplay::BeforeFrame(double now) {
    if (mPhase == Phase::Waiting && MenuStep(now)) return;
    BallControl* ball = FindBall();
    if (mPhase == Phase::Dragging) {
        if (now - mPhaseStart >= kHoldSeconds) {
            engine::Input::QueuePointer({engine::PointerPhase::Up, mPress, 0});
            mPhase = Phase::Waiting;
            mLastShot = now;
            ++mShots;
        }
        return;
    }
    GameManager* gm = GameManager::Instance();
    // A frozen ball goes nowhere: the player waits for the thaw.
    if (!ball || !ball->CheckCanTouch() || ball->isIce || (gm && gm->CheckLevelFinish())) return;
    const engine::Rigidbody2D* body = ball->ballRigid.Get();
    float speed = body ? glm::length(body->velocity()) : 0.0f;
    bool resting = !ball->isShootingOut || speed < kRestingSpeed;
    engine::Vector3 at = ball->transform()->position();
    // A player shoots again at once when the ball runs towards thorns or water.
    bool danger = speed > 1e-3f && now - mLastShot >= kReactSeconds &&
                  ShotSearch::HeadingForDanger({at.x, at.y}, body->velocity() / speed);
    if (!resting && !danger && now - mLastShot < kShotInterval) return;
    std::optional<engine::Vector2> heading = ChooseHeading(*ball);
    if (!heading) return;

    // Screen y points down; the rocker aims against the drag when the aim is inverted.
    engine::Vector2 drag{heading->x, -heading->y};
    if (HandlePanel::IsInvertAim) drag = -drag;
    mPress = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.75f};
    engine::Input::QueuePointer({engine::PointerPhase::Down, mPress, 0});
    engine::Input::QueuePointer(
        {engine::PointerPhase::Move, mPress + drag * (kDragPixels * 0.25f), 0});
    engine::Input::QueuePointer({engine::PointerPhase::Move, mPress + drag * kDragPixels, 0});
    mPress += drag * kDragPixels;
    mPhase = Phase::Dragging;
    mPhaseStart = now;
}

}  // namespace slingball
