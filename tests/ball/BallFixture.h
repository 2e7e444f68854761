#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ball/BallCollision.h"
#include "ball/BallControl.h"
#include "ball/HandlePanel.h"
#include "ball/UGUIDrag.h"
#include "config/ConfigManager.h"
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
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {

inline std::optional<std::string> ShippedTable(std::string_view name) {
    std::ifstream in(std::string(SLINGBALL_ASSETS_DIR) + "/Tables/" + std::string(name) + ".txt",
                     std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A headless world for the ball: the shipped tables and project settings, in-memory saved
// state, a canvas with the rocker, and a ball built in code (rigid body, 0.3 collider, skin
// layers, trails, an aim line of `dotCount` dots plus the last dot, a hint).
class BallFixture : public testing_support::EngineFixture {
protected:
    static constexpr int kDotCount = 40;

    void SetUp() override {
        ConfigManager::ResetForTests();
        ConfigManager::SetTextSource(&ShippedTable);
        engine::Analytics::Reset();
        prefs.OpenMemory();
        engine::PlayerPrefs::Use(&prefs);
        EngineFixture::SetUp();
        engine::ProjectSettings::Load(std::filesystem::path(SLINGBALL_ASSETS_DIR) / "ProjectSettings.json");
        GM().CurrentSlowTime = 3;
        GM().SetLevelTargetNum(1);  // a level with a target standing
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::PlayerPrefs::Use(nullptr);
        ConfigManager::ResetForTests();
        engine::Analytics::Reset();
        engine::Log::SetEnabled(true);
    }

    GameManager& GM() { return *GameManager::Instance(); }
    SkillManager& Skills() { return *SkillManager::Instance(); }

    static engine::GameObject* Rect(const std::string& name, engine::Transform* parent) {
        return engine::GameObject::Create(name, *engine::ComponentRegistry::Find("RectTransform"), parent);
    }

    // "Canvas" / "HandlePanel" with "bg", "mask" (drag source) and "circle".
    HandlePanel* MakeRocker() {
        engine::GameObject* canvas = Rect("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* panelGo = Rect("HandlePanel", canvas->transform());
        Rect("bg", panelGo->transform());
        Rect("mask", panelGo->transform())->AddComponent<UGUIDrag>();
        Rect("circle", panelGo->transform());
        return panelGo->AddComponent<HandlePanel>();
    }

    BallControl* MakeBall(engine::Vector2 at = {0, 0}) {
        engine::GameObject* ball = engine::GameObject::Create("ball");
        ball->SetTag("Ball");
        ball->SetLayer(engine::ProjectSettings::NameToLayer("Ball"));
        ball->transform()->SetPosition({at.x, at.y, 0});
        ball->AddComponent<engine::Rigidbody2D>();
        auto* collider = ball->AddComponent<engine::CircleCollider2D>();
        collider->SetRadius(0.3f);
        engine::GameObject* scale = engine::GameObject::Create("ballScale", ball->transform());
        engine::GameObject* sprite = engine::GameObject::Create("ballSprite", scale->transform());
        engine::GameObject* ball3D = engine::GameObject::Create("ball3DLayer", sprite->transform());
        engine::GameObject::Create("ball_17", ball3D->transform())->SetActive(false);
        engine::GameObject::Create("ball_01", ball3D->transform());
        engine::GameObject* people = engine::GameObject::Create("peopleLayer", sprite->transform());
        engine::GameObject::Create("people_cat", people->transform());
        engine::GameObject* trails = engine::GameObject::Create("TrailLayer", ball->transform());
        engine::GameObject::Create("trail_01", trails->transform())->AddComponent<engine::TrailRenderer>();
        engine::GameObject::Create("trail_02", trails->transform())->AddComponent<engine::TrailRenderer>();
        engine::GameObject* line = engine::GameObject::Create("AimLine", ball->transform());
        for (int i = 0; i <= kDotCount; ++i) {
            engine::GameObject* dot = engine::GameObject::Create(i == kDotCount ? "lastDot" : "dot" + std::to_string(i), line->transform());
            dot->AddComponent<engine::SpriteRenderer>();
            engine::GameObject::Create("ring", dot->transform())->AddComponent<engine::SpriteRenderer>();
        }
        engine::GameObject::Create("hint", ball->transform());
        BallControl* control = ball->AddComponent<BallControl>();
        ball->AddComponent<BallCollision>()->ballControl = control;
        return control;
    }

    // A static wall tagged and layered "Wall", centred at `center`.
    static engine::GameObject* Wall(engine::Vector2 center, engine::Vector2 size) {
        engine::GameObject* wall = engine::GameObject::Create("wall");
        wall->SetTag("Wall");
        wall->SetLayer(engine::ProjectSettings::NameToLayer("Wall"));
        wall->transform()->SetPosition({center.x, center.y, 0});
        wall->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return wall;
    }

    engine::PrefsStore prefs;
    engine::LogCapture quiet;  // missing effect templates and sound keys log
};

}  // namespace slingball::test
