#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ball/BallControl.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Screen.h"
#include "game/GameManager.h"
#include "game/Sandbox.h"
#include "skills/SkillManager.h"
#include "skills/follow/FollowerStateDump.h"
#include "skills/follow/SkillFollow.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShippedGame.h"

namespace slingball::test {

// The "ObjectTest" layout built by the sandbox scene from the shipped assets, with the real ball
// and the follower container of the scene, and the run owning the skills a test asks for
// (Open). Shots go through the ball's own touch handling, as the rocker gives them.
class FollowerFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::OpenShippedGame(prefs));
        EngineFixture::SetUp();
        engine::Screen::SetSize(540, 960);
    }
    void TearDown() override {
        Sandbox::Variant.reset();
        Sandbox::Skills.clear();
        EngineFixture::TearDown();
        testing_support::CloseShippedGame();
    }

    // Opens the sandbox with the run owning `skills`.
    void Open(std::vector<std::pair<SkillType, int>> skills) {
        Sandbox::LayoutName = "ObjectTest";
        Sandbox::Variant = DifficultyType::Easy;
        Sandbox::Skills = std::move(skills);
        engine::SceneManager::LoadScene(Sandbox::kSceneName);
        Step();
        engine::GameObject* ballGo = engine::GameObject::Find("ball");
        ASSERT_NE(ballGo, nullptr);
        ball = ballGo->GetComponent<BallControl>();
        container =
            engine::GameObject::Find("GameScene/SkillBallFollow")->GetComponent<SkillFollow>();
        ASSERT_NE(container, nullptr);
        Step();
    }

    GameManager& GM() { return *GameManager::Instance(); }
    SkillManager& Skills() { return *SkillManager::Instance(); }
    engine::GameObject* Level() { return engine::GameObject::Find("currentLevel"); }
    engine::Rigidbody2D& Body() { return *ball->ballRigid.Get(); }
    engine::GameObject* Follower(const std::string& skill) {
        return TolvikUtils::FindObjectByName(container->gameObject(), "Skill" + skill);
    }
    template <class T>
    T* FollowerOf(const std::string& skill) {
        engine::GameObject* go = Follower(skill);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* First() {
        auto found = Level()->GetComponentsInChildren<T>(false);
        return found.empty() ? nullptr : found.front();
    }
    static engine::Vector2 Where(const engine::Component* c) {
        engine::Vector3 p = c->transform()->position();
        return {p.x, p.y};
    }
    static engine::Quaternion AimAlong(engine::Vector2 heading) {
        return engine::QuaternionFromZ(90.0f - std::atan2(heading.y, heading.x) * engine::kRad2Deg);
    }

    // A press and one drag step aiming along `heading` (the aim stays on).
    void Aim(engine::Vector2 heading) {
        ball->OnMoveStart();
        ball->OnMoveInfo(AimAlong(heading), 1);
    }
    // A whole touch: press, aim, release.
    void Shoot(engine::Vector2 heading) {
        Aim(heading);
        ball->HandleMoveEnd();
    }
    // Moves the ball `distance` before `object` on the side `from` and shoots it at the object.
    void ShootAt(const engine::Component* object, engine::Vector2 from, float distance = 1.5f) {
        engine::Vector2 target = Where(object);
        engine::Vector2 start = target + glm::normalize(from) * distance;
        Body().SetPosition(start);
        ball->transform()->SetPosition({start.x, start.y, 0});
        Shoot(glm::normalize(target - start));
    }
    bool StepUntil(const std::function<bool()>& done, float seconds = 2) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Live effect objects of a kind in the level, as the dump counts them.
    static int Live(const char* name) {
        return FollowerStateDump::CountLive(
            name, std::string("Entities/Prefabs/object/tool/realObject/") + name);
    }

    engine::PrefsStore prefs;
    engine::LogCapture quiet;  // sounds and effects the headless run lacks
    BallControl* ball = nullptr;
    SkillFollow* container = nullptr;
};

}  // namespace slingball::test
