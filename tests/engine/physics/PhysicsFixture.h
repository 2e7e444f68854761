/*
 * Gives physics tests a ready engine, short builders for boxes and balls, and a component that
 * records contact callbacks. A test derives from PhysicsTest, builds its scene with Box and Ball,
 * calls Log on the objects to watch, advances with Steps and then reads the counters or the event
 * list. Log must be called before the contacts of interest, because a recorder attached later has
 * missed the earlier ones. Loading the project settings in SetUp comes before everything else,
 * since the builders look up their layers by name there.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

// Counts every contact callback its object gets and keeps the last collision seen.
class ContactLog : public engine::Component {
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    // In order of arrival, stays included; the text after the colon is the name of the other
    // collider's object.
    std::vector<std::string> events;  // "TriggerEnter:other", ...
    // Overwritten by each collision enter and left alone by stays and exits; before the first
    // enter it is default constructed.
    engine::Collision2D lastEnter;
    // Called from inside OnTriggerEnter2D / OnCollisionEnter2D when set.
    std::function<void(engine::Collider2D&)> onEnter;

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        ++triggerEnter;
        Note("TriggerEnter", other);
        // Runs after the counter and the event are written, so a handler that destroys or disables
        // something still leaves this enter on record.
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(engine::Collider2D& other) override {
        ++triggerStay;
        Note("TriggerStay", other);
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        ++triggerExit;
        Note("TriggerExit", other);
    }
    void OnCollisionEnter2D(engine::Collision2D& c) override {
        ++collisionEnter;
        // A copy, so that a test can examine the collision once the callback is over.
        lastEnter = c;
        Note("CollisionEnter", *c.collider);
        if (onEnter) onEnter(*c.collider);
    }
    void OnCollisionStay2D(engine::Collision2D& c) override {
        ++collisionStay;
        Note("CollisionStay", *c.collider);
    }
    void OnCollisionExit2D(engine::Collision2D& c) override {
        ++collisionExit;
        Note("CollisionExit", *c.collider);
    }
    // The events without the stays.
    std::vector<std::string> Changes() const {
        // Filters on the whole text, the object's name included, so names used in tests must not
        // contain "Stay".
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.find("Stay") == std::string::npos) out.push_back(e);
        return out;
    }

private:
    void Note(const char* what, engine::Collider2D& other) {
        events.push_back(std::string(what) + ":" + other.gameObject()->name());
    }
};

// A headless engine with the game's project settings and a fixed step of 0.02 s; Steps(n)
// runs n frames of exactly one physics step each.
class PhysicsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A failed load is a fatal failure, and GoogleTest then skips the test body, so no test
        // runs with layers that cannot be found.
        ASSERT_TRUE(engine::ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json"));
        engine::Physics2D::ResetSettings();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // These settings are reached through static calls and are not tied to the fixture object,
        // so what one test changes, such as an ignored layer pair, is put back before the next.
        engine::ProjectSettings::ResetToDefaults();
        engine::Physics2D::ResetSettings();
    }

    // Reads the fixed step at the time of the call, so frames and physics steps stay one to one
    // even after a test changes it.
    void Steps(int n) { Step(n, engine::Time::fixedDeltaTime()); }

    static int Layer(const char* name) { return engine::ProjectSettings::NameToLayer(name); }

    // A static box (no rigid body).
    engine::GameObject* Box(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                            const char* layer = "Wall", bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(Layer(layer));
        go->transform()->SetPosition({center.x, center.y, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }

    // A dynamic ball of `radius` with the given material.
    engine::GameObject* Ball(const std::string& name, engine::Vector2 pos, float radius,
                             engine::Vector2 velocity, float bounciness = 0,
                             float friction = 0.4f) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(Layer("Ball"));
        go->SetTag("Ball");
        go->transform()->SetPosition({pos.x, pos.y, 0});
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetVelocity(velocity);
        auto* circle = go->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(radius);
        circle->SetSharedMaterial(
            std::make_shared<engine::PhysicsMaterial2D>(friction, bounciness));
        return go;
    }

    static engine::Rigidbody2D* Body(engine::GameObject* go) {
        return go->GetComponent<engine::Rigidbody2D>();
    }
    // Returns the object's first ContactLog and adds one only if there is none, so repeated calls
    // read the same record.
    static ContactLog* Log(engine::GameObject* go) {
        auto* log = go->GetComponent<ContactLog>();
        return log ? log : go->AddComponent<ContactLog>();
    }
};

}  // namespace physics_test
