/*
 * Builds a complete ball scene in code so that tests can drive real components without scene files
 * or a window. SetUp() first replaces the process-wide sources of tables and saved values, then
 * brings up the engine world and leaves one target standing; TearDown() undoes this in the reverse
 * sense. A derived test then calls the Make… helpers in order, cameras and followers first, then
 * the rocker, then the ball, and runs one step before it sends input. The helpers look objects up
 * by name, tag and layer, so the strings here have to match those used by the components and by
 * the project settings.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ball/BallCollision.h"
#include "ball/BallControl.h"
#include "ball/HandlePanel.h"
#include "ball/UGUIDrag.h"
#include "config/ConfigManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameServices.h"

namespace slingball::test {

// A headless world for the ball: the shipped tables and project settings, in-memory saved
// state, a canvas with the rocker, and a ball built in code (rigid body, 0.3 collider, an
// animator with the ball's states, skin layers, trails, the ice layer, an aim line of
// `kDotCount` dots plus the last dot, a hint). The camera rig and the follower container are
// optional; the ball finds them when it is made, so they come first.
class BallFixture : public testing_support::EngineFixture {
protected:
    static constexpr int kDotCount = 40;

    // The table source and the in-memory preferences are set before the base SetUp(), so whatever
    // starts with the engine world reads them and not the saved state of the machine.
    void SetUp() override {
        ConfigManager::ResetForTests();
        ConfigManager::SetTextSource(&testing_support::ShippedTable);
        engine::Analytics::Reset();
        prefs.OpenMemory();
        engine::PlayerPrefs::Use(&prefs);
        EngineFixture::SetUp();
        // Tags and layers get their meaning here: MakeBall() and Wall() resolve "Ball" and "Wall"
        // through these settings afterwards. The folder comes from a macro and not from
        // AssetRoot(), because a derived fixture may point that at a temporary folder without
        // settings.
        engine::ProjectSettings::Load(std::filesystem::path(SLINGBALL_ASSETS_DIR) /
                                      "ProjectSettings.json");
        // The allowance for a held touch, in real seconds: a drag held for 2.9 s is still a touch,
        // and 0.2 s later it has ended by itself.
        GM().CurrentSlowTime = 3;
        // With one target, a single DestroyTargetNoAni() takes down the last one. Death tests need
        // it standing, since hazards that strike after the last target leave the ball unharmed.
        GM().SetLevelTargetNum(1);  // a level with a target standing
    }
    // The engine world goes first, while the preference store is still attached. The store is a
    // member of this fixture, so the global pointer to it must be cleared here, before the member
    // is destroyed.
    void TearDown() override {
        EngineFixture::TearDown();
        engine::PlayerPrefs::Use(nullptr);
        ConfigManager::ResetForTests();
        engine::Analytics::Reset();
        engine::Log::SetEnabled(true);
    }

    // Asks for the instance at each call and keeps no reference, so nothing from one test's world
    // is carried into the next.
    GameManager& GM() { return *GameManager::Instance(); }
    SkillManager& Skills() { return *SkillManager::Instance(); }

    // Makes the object with a RectTransform in place of the plain transform, as UI objects need.
    // The registry result is dereferenced at once, so that type must already be registered. A null
    // parent makes a root object.
    static engine::GameObject* Rect(const std::string& name, engine::Transform* parent) {
        return engine::GameObject::Create(name, *engine::ComponentRegistry::Find("RectTransform"),
                                          parent);
    }

    // "Canvas" / "HandlePanel" with "bg", "mask" (drag source) and "circle".
    HandlePanel* MakeRocker() {
        engine::GameObject* canvas = Rect("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* panelGo = Rect("HandlePanel", canvas->transform());
        Rect("bg", panelGo->transform());
        Rect("mask", panelGo->transform())->AddComponent<UGUIDrag>();
        Rect("circle", panelGo->transform());
        // The panel component is added last, when "bg", "mask" and "circle" already exist as its
        // children.
        return panelGo->AddComponent<HandlePanel>();
    }

    // Builds the ball from the outside in and adds the controlling component at the end, because
    // that component looks for the other parts when it is made. The caller still has to run a step
    // before the rocker's events reach the ball.
    BallControl* MakeBall(engine::Vector2 at = {0, 0}) {
        engine::GameObject* ball = engine::GameObject::Create("ball");
        ball->SetTag("Ball");
        ball->SetLayer(engine::ProjectSettings::NameToLayer("Ball"));
        ball->transform()->SetPosition({at.x, at.y, 0});
        ball->AddComponent<engine::Rigidbody2D>();
        auto* collider = ball->AddComponent<engine::CircleCollider2D>();
        // The radius decides when contacts happen: against a wall whose near face is at x = 1.5,
        // the ball's centre stops at 1.2.
        collider->SetRadius(0.3f);
        engine::GameObject* scale = engine::GameObject::Create("ballScale", ball->transform());
        engine::GameObject* sprite = engine::GameObject::Create("ballSprite", scale->transform());
        engine::GameObject* ball3D = engine::GameObject::Create("ball3DLayer", sprite->transform());
        engine::GameObject::Create("ball_17", ball3D->transform())->SetActive(false);
        engine::GameObject::Create("ball_01", ball3D->transform());
        engine::GameObject* people = engine::GameObject::Create("peopleLayer", sprite->transform());
        // Starts active although the skin test expects it inactive under "ball_01", so putting on
        // a ball skin has to switch off the people layer's child.
        engine::GameObject::Create("people_cat", people->transform());
        engine::GameObject* trails = engine::GameObject::Create("TrailLayer", ball->transform());
        // Two trails, so that the trail number makes a visible difference: number 2 has to give
        // "trail_02".
        engine::GameObject::Create("trail_01", trails->transform())
            ->AddComponent<engine::TrailRenderer>();
        engine::GameObject::Create("trail_02", trails->transform())
            ->AddComponent<engine::TrailRenderer>();
        engine::GameObject* line = engine::GameObject::Create("AimLine", ball->transform());
        // The bound is inclusive, so the loop makes 41 objects: "dot0" to "dot39" and, at index
        // 40, "lastDot". Each dot has a "ring" child with a renderer of its own.
        for (int i = 0; i <= kDotCount; ++i) {
            engine::GameObject* dot = engine::GameObject::Create(
                i == kDotCount ? "lastDot" : "dot" + std::to_string(i), line->transform());
            dot->AddComponent<engine::SpriteRenderer>();
            engine::GameObject::Create("ring", dot->transform())
                ->AddComponent<engine::SpriteRenderer>();
        }
        // The ice block and its burst start switched off and are activated as the ball freezes and
        // thaws. "preIce" stays active, since the warning is shown by playing and stopping its
        // particle system.
        engine::GameObject* ice = engine::GameObject::Create("iceLayer", ball->transform());
        engine::GameObject::Create("ice", ice->transform())->SetActive(false);
        engine::GameObject* icePrt = engine::GameObject::Create("icePRT", ice->transform());
        icePrt->AddComponent<engine::ParticleSystem>();
        icePrt->SetActive(false);
        engine::GameObject::Create("preIce", ice->transform())
            ->AddComponent<engine::ParticleSystem>();
        engine::GameObject::Create("hint", ball->transform());
        AddBallAnimator(ball);
        BallControl* control = ball->AddComponent<BallControl>();
        // Contacts reach the ball through this component; its reference to the control is set by
        // hand, as no scene file is there to wire it.
        ball->AddComponent<BallCollision>()->ballControl = control;
        return control;
    }

    // The ball's animation states; the death clip (1 s) shakes from 0.2 s to 0.6 s, the
    // rebirth clip (0.5 s) makes the ball invincible at 0.1 s.
    static engine::Animator* AddBallAnimator(engine::GameObject* ball) {
        using nlohmann::json;
        // Describes a state with a clip that does not loop, so each timed event fires once per
        // playing. Times and lengths are in seconds.
        auto state = [](const char* name, float length, json events) {
            return json{{"name", name},
                        {"clip", {{"length", length}, {"loop", false}, {"events", events}}}};
        };
        // The idle state has no clip. The drowning and success clips carry no events, which is why
        // a drowning does not shake the camera while the plain death does.
        const json doc = {
            {"defaultState", "ball@Idle"},
            {"states",
             json::array({json{{"name", "ball@Idle"}},
                          state("ball@Die", 1,
                                json::array({{{"time", 0.2}, {"function", "StartBomb"}},
                                             {{"time", 0.6}, {"function", "EndBomb"}}})),
                          state("ball@Reborn", 0.5,
                                json::array({{{"time", 0.1}, {"function", "Invincible"}}})),
                          state("ball@DropInWater", 1, json::array()),
                          state("ball@Success", 1, json::array())})}};
        std::string error;
        auto* animator = ball->AddComponent<engine::Animator>();
        animator->controller = engine::AnimatorController::FromJson(doc, "ball controller", error);
        return animator;
    }

    // "Camera" with "StartCamera", "NormalCamera" and "BombCamera" (switched off; with a noise
    // component).
    static engine::GameObject* MakeCameras() {
        engine::GameObject* rig = engine::GameObject::Create("Camera");
        engine::GameObject::Create("StartCamera", rig->transform())
            ->AddComponent<engine::VirtualCamera>();
        engine::GameObject::Create("NormalCamera", rig->transform())
            ->AddComponent<engine::VirtualCamera>();
        // Starts inactive so that a test can see a death or a success switch it on. Its noise
        // component has no profile yet; the death clip's first event supplies one and the second
        // takes it away.
        engine::GameObject* bomb = engine::GameObject::Create("BombCamera", rig->transform());
        bomb->AddComponent<engine::VirtualCamera>()->priority = 20;
        bomb->AddComponent<engine::CameraNoise>();
        bomb->SetActive(false);
        return rig;
    }

    // "GameScene/SkillBallFollow" with the empty follower objects the ball consults.
    static engine::GameObject* MakeFollowerContainer() {
        // Returns the inner container and not the scene object, because tests look followers up
        // directly below it and check whether it is active. The followers protect from nothing
        // until a test adds a component to one.
        engine::GameObject* scene = engine::GameObject::Create("GameScene");
        engine::GameObject* container =
            engine::GameObject::Create("SkillBallFollow", scene->transform());
        for (const char* name :
             {"SkillShield", "SkillImmuneThorn", "SkillFlyInWater", "SkillLifeAdd"})
            engine::GameObject::Create(name, container->transform());
        return container;
    }

    // A static wall tagged and layered "Wall", centred at `center`.
    static engine::GameObject* Wall(engine::Vector2 center, engine::Vector2 size) {
        // The size is the full extent: a wall 1 wide centred at x = 2 reaches from 1.5 to 2.5.
        // Callers may replace the tag afterwards, but the layer stays "Wall".
        engine::GameObject* wall = engine::GameObject::Create("wall");
        wall->SetTag("Wall");
        wall->SetLayer(engine::ProjectSettings::NameToLayer("Wall"));
        wall->transform()->SetPosition({center.x, center.y, 0});
        wall->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return wall;
    }

    // Handed out by pointer in SetUp(), so it has to live until TearDown() has detached it.
    engine::PrefsStore prefs;
    engine::LogCapture quiet;  // missing effect templates and sound keys log
};

}  // namespace slingball::test
