/*
 * Holds a table of expectations for the object templates and checks it in two ways. One test
 * compares the table's names with the template files on disk, so neither can grow without the
 * other. The other makes a copy from each entry under one parent, runs the entry's check of parts,
 * looks for animation tracks that point nowhere and for the states the component plays, then lets
 * the copies run for a second. A log capture opened before the first copy makes a logged line
 * during all this a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ball/BallCollision.h"
#include "ball/ShadowBallControl.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BreakBox.h"
#include "level/BreakGround.h"
#include "level/Bullet.h"
#include "level/BulletCannon.h"
#include "level/Cannon.h"
#include "level/Coin.h"
#include "level/CoinBox.h"
#include "level/Delivery.h"
#include "level/Diamond.h"
#include "level/IceGround.h"
#include "level/KeyTarget.h"
#include "level/LaserCannon.h"
#include "level/MoveBox.h"
#include "level/MoveWall.h"
#include "level/Prohibit.h"
#include "level/SkillBox.h"
#include "level/Spike.h"
#include "level/TargetBox.h"
#include "level/TargetRabbit.h"
#include "level/Tree.h"
#include "tests/assets/objects/ObjectWorld.h"

namespace slingball::test {
namespace {

using engine::GameObject;

// One object template: what its component must have found in the copy, and the animation
// states the component plays on the animator at `animatorPath` ("" for the root).
struct TemplateCase {
    // The file name without ".prefab.json". It is matched against the directory and appended to
    // kObjects to load the template, so it must be spelled exactly like the file.
    const char* name;
    // An ASSERT inside leaves just this function. The caller goes on with the tracks and states of
    // the same template and then with the next one.
    std::function<void(GameObject*)> parts;
    // Null means that no animator is expected, and the state check is skipped altogether.
    const char* animatorPath = nullptr;
    // These names are looked up in the controller; the test doesn't play them.
    std::vector<const char*> plays = {};
};

// A missing collider counts as not solid, so one check covers both its absence and the wrong kind.
// It is not the opposite of Trigger: for null both are false.
bool Solid(engine::Collider2D* c) {
    return c && !c->isTrigger();
}
bool Trigger(engine::Collider2D* c) {
    return c && c->isTrigger();
}
// Needs a renderer on the named child as well as a sprite in it; a renderer left without a picture
// fails.
bool Shows(GameObject* go, const char* child) {
    auto* r = TolvikUtils::FindComponent<engine::SpriteRenderer>(go, child);
    return r && r->sprite;
}

const std::vector<TemplateCase>& Cases() {
    // Built on the first call and kept until the program ends, so the pointers to entries that the
    // tests hold stay valid.
    static const std::vector<TemplateCase> cases = {
        {"TargetBox",
         [](GameObject* go) {
             auto* b = go->GetComponent<TargetBox>();
             ASSERT_NE(b, nullptr);
             // Checked on a fresh copy before a frame has run, so the references must be there
             // right after instantiation.
             EXPECT_TRUE(b->mAnimator && Solid(b->collider2d.Get()) && b->skillBoxGo);
             EXPECT_FALSE(b->isDiamondBox);
             EXPECT_TRUE(TolvikUtils::FindObject(go, "skillboxhint"));
         },
         "",
         {"box@Hit", "box@Open"}},
        {"box2",
         [](GameObject* go) {
             auto* b = go->GetComponent<TargetBox>();
             ASSERT_NE(b, nullptr);
             EXPECT_TRUE(b->mAnimator && Solid(b->collider2d.Get()) && b->skillBoxGo);
             // The one check that sets this template apart from TargetBox, whose flag must be
             // false.
             EXPECT_TRUE(b->isDiamondBox) << "a plain box in a diamond level turns into this one";
         },
         "",
         {"box@Hit", "box@Open"}},
        {"TargetRabbit",
         [](GameObject* go) {
             auto* r = go->GetComponent<TargetRabbit>();
             ASSERT_NE(r, nullptr);
             EXPECT_TRUE(r->mAnimator && Solid(r->collider2d.Get()));
             // Fatal, because the emotion animator is dereferenced further down.
             ASSERT_TRUE(r->mEmotionGo && r->mEmotionAnimator);
             EXPECT_TRUE(r->face1Go && r->face2Go && r->face3Go);
             // The face has an animator of its own. The entry's list of states is looked up on a
             // single animator, here the root's, so these two names are checked by hand.
             EXPECT_TRUE(r->mEmotionAnimator->HasState("emotion@angryOut"));
             EXPECT_TRUE(r->mEmotionAnimator->HasState("emotion@sadShow"));
         },
         "",
         {"target@Hit", "target@Die"}},
        {"KeyTarget",
         [](GameObject* go) {
             auto* k = go->GetComponent<KeyTarget>();
             ASSERT_NE(k, nullptr);
             // This entry ends after its parts: with no animator path the state check doesn't
             // apply to it.
             EXPECT_TRUE(Trigger(k->boxCollider2d.Get()));
         }},
        {"Coin",
         [](GameObject* go) {
             EXPECT_NE(go->GetComponent<Coin>(), nullptr);
             EXPECT_TRUE(Trigger(go->GetComponent<engine::Collider2D>()));
         }},
        {"diamond",
         [](GameObject* go) {
             EXPECT_NE(go->GetComponent<Diamond>(), nullptr);
             EXPECT_TRUE(Trigger(go->GetComponent<engine::Collider2D>()));
         }},
        {"coinGot",
         [](GameObject* go) {
             // Passing true takes in inactive children, so a picture that starts hidden is found
             // too.
             auto* r = go->GetComponentInChildren<engine::SpriteRenderer>(true);
             EXPECT_TRUE(r && r->sprite);
         }},
        {"diamondGot",
         [](GameObject* go) {
             auto* r = go->GetComponentInChildren<engine::SpriteRenderer>(true);
             EXPECT_TRUE(r && r->sprite);
         }},
        {"CoinBox",
         [](GameObject* go) {
             auto* b = go->GetComponent<CoinBox>();
             ASSERT_NE(b, nullptr);
             EXPECT_TRUE(b->mAnimator && Solid(b->boxCollider2d.Get()));
             GameObject* coin = TolvikUtils::FindObject(go, "coin");
             GameObject* diamond = TolvikUtils::FindObject(go, "diamond");
             ASSERT_TRUE(coin && diamond);
             // Which of the two shows depends on the level number that ObjectWorld::SetUp stores
             // in PlayerPrefs. With another number there the choice could turn round.
             EXPECT_TRUE(coin->activeSelf() && !diamond->activeSelf()) << "not a diamond level";
         },
         "",
         {"SkillBox@Open"}},
        {"SkillBox",
         [](GameObject* go) {
             auto* b = go->GetComponent<SkillBox>();
             ASSERT_NE(b, nullptr);
             EXPECT_TRUE(b->mAnimator && Solid(b->boxCollider2d.Get()));
             EXPECT_TRUE(Shows(go, "skill")) << "SetSkillType puts the icon there";
         },
         "",
         {"SkillBox@Open"}},
        {"Spike",
         [](GameObject* go) {
             auto* s = go->GetComponent<Spike>();
             ASSERT_NE(s, nullptr);
             EXPECT_TRUE(s->animator);
             // Both are needed: the tag marks what is deadly, and as a trigger the spike reports
             // the ball without blocking it.
             EXPECT_TRUE(go->CompareTag("Thorn") &&
                         Trigger(go->GetComponent<engine::Collider2D>()));
         },
         "",
         {"Spike@Shake"}},
        {"Prohibit",
         [](GameObject* go) {
             auto* p = go->GetComponent<Prohibit>();
             ASSERT_NE(p, nullptr);
             // Fatal, since the tag is read from this child. It is the child that is moved along
             // the route, so the tag belongs there and not on the root.
             ASSERT_TRUE(p->MoveWallGo);
             EXPECT_TRUE(p->MoveWallGo->CompareTag("Thorn")) << "the barrier's moving part kills";
         }},
        {"Prohibit_smallPoint",
         [](GameObject* go) {
             auto* r = go->GetComponent<engine::SpriteRenderer>();
             EXPECT_TRUE(r && r->sprite);
         }},
        {"MoveWall",
         [](GameObject* go) {
             auto* w = go->GetComponent<MoveWall>();
             ASSERT_NE(w, nullptr);
             ASSERT_TRUE(w->mMoveLayer);
             // The solid collider sits on the moving layer, so that what blocks the ball travels
             // with the wall.
             EXPECT_TRUE(Solid(w->mMoveLayer->GetComponent<engine::Collider2D>()));
         }},
        {"MoveBox",
         [](GameObject* go) {
             auto* b = go->GetComponent<MoveBox>();
             ASSERT_NE(b, nullptr);
             EXPECT_TRUE(Solid(b->boxCollider2D.Get()));
             auto* body = go->GetComponent<engine::Rigidbody2D>();
             // The body must be dynamic for pushes and gravity to move it; a static or kinematic
             // one would not respond to forces.
             EXPECT_TRUE(body && body->bodyType() == engine::RigidbodyType2D::Dynamic);
         }},
        {"BreakBox",
         [](GameObject* go) {
             auto* b = go->GetComponent<BreakBox>();
             ASSERT_NE(b, nullptr);
             // Asks for the collider's presence alone and leaves open whether it is a trigger.
             EXPECT_TRUE(b->collider2d && b->animator);
         },
         "",
         {"BreakBox@Hit", "BreakBox@Show"}},
        {"BreakGround",
         [](GameObject* go) {
             auto* g = go->GetComponent<BreakGround>();
             ASSERT_NE(g, nullptr);
             // A trigger, so the ball can overlap the ground and set off its clip without bouncing
             // away.
             EXPECT_TRUE(g->mAnimator && Trigger(g->collider2d.Get()));
             EXPECT_EQ(go->layer(), engine::ProjectSettings::NameToLayer("BreakGround"))
                 << "water looks for breakable ground by its layer";
         },
         "",
         {"BreakGround@On"}},
        {"IceGround",
         [](GameObject* go) {
             EXPECT_NE(go->GetComponent<IceGround>(), nullptr);
             // Either kind of collider will do here, but one has to be on the root itself.
             EXPECT_NE(go->GetComponent<engine::Collider2D>(), nullptr);
         }},
        {"Delivery",
         [](GameObject* go) {
             auto* d = go->GetComponent<Delivery>();
             ASSERT_NE(d, nullptr);
             EXPECT_TRUE(d->mAnimator && Trigger(go->GetComponent<engine::Collider2D>()));
         },
         "",
         {"Delivery@Action"}},
        {"ballShadow",
         [](GameObject* go) {
             auto* shadow = go->GetComponent<ShadowBallControl>();
             ASSERT_NE(shadow, nullptr);
             EXPECT_TRUE(go->CompareTag("Ball"));
             auto* forward = TolvikUtils::FindComponent<BallCollision>(go, "collider");
             ASSERT_NE(forward, nullptr);
             // The child that receives the collisions must point back to the control of this same
             // copy. A reference to some other instance would be non-null and still pass on hits
             // to the wrong ball.
             EXPECT_EQ(forward->shadowballControl.Get(), shadow);
             EXPECT_TRUE(shadow->ballRigid && shadow->Trail && shadow->mLeadLineGo);
             EXPECT_TRUE(shadow->ballScaleGo && shadow->ballSpriteGo);
             EXPECT_GE(shadow->lineDotCount, 30);
             EXPECT_TRUE(shadow->mLastAimLineDotGo);
         },
         "",
         {"ball@Die", "ball@Reborn", "ball@DropInWater", "ball@Success"}},
        {"Tree",
         [](GameObject* go) {
             EXPECT_NE(go->GetComponent<Tree>(), nullptr);
             // Two of the style groups are sampled by name. The group must exist before its
             // children are counted, hence the fatal check.
             for (const char* style : {"1", "6"}) {
                 GameObject* group = TolvikUtils::FindObject(go, style);
                 ASSERT_TRUE(group) << "style " << style;
                 EXPECT_GT(group->transform()->childCount(), 1);
             }
         }},
        {"Cannon",
         [](GameObject* go) {
             EXPECT_NE(go->GetComponent<Cannon>(), nullptr);
             // A trigger lets the ball enter the cannon instead of bouncing off it.
             EXPECT_TRUE(Trigger(go->GetComponent<engine::Collider2D>()));
         },
         "",
         {"cannon@shot"}},
        {"BulletCannon",
         [](GameObject* go) {
             auto* t = go->GetComponent<BulletCannon>();
             ASSERT_NE(t, nullptr);
             EXPECT_TRUE(t->CannonTowerGo && t->GunBarrelGo && t->BulletPointGo);
             EXPECT_TRUE(t->mAnimator && Solid(t->collider2d.Get()));
             // Fails if either list is empty: both the turning and the firing pattern need at
             // least one entry, even before a level supplies its own.
             EXPECT_FALSE(t->towerPropertyList.empty() || t->firePropertyList.empty());
         },
         "",
         {"CannonTower@Shoot", "CannonTower@Die"}},
        {"LaserCannon",
         [](GameObject* go) {
             auto* t = go->GetComponent<LaserCannon>();
             ASSERT_NE(t, nullptr);
             // The laser needs a line and a particle effect where the bullet turret needs a point
             // to fire from.
             EXPECT_TRUE(t->CannonTowerGo && t->GunBarrelGo && t->laserRender && t->laserParticle);
             EXPECT_TRUE(t->mAnimator && Solid(t->collider2d.Get()));
             EXPECT_FALSE(t->towerPropertyList.empty() || t->firePropertyList.empty());
         },
         "",
         {"CannonTower@Die"}},
        {"Bomb_bullet",
         [](GameObject* go) {
             auto* b = go->GetComponent<Bullet>();
             ASSERT_NE(b, nullptr);
             EXPECT_TRUE(b->hitparticle);
             EXPECT_TRUE(go->CompareTag("Bullet")) << "the ball dies by this tag";
             EXPECT_NE(go->GetComponent<engine::Rigidbody2D>(), nullptr);
             // The trail is looked up on a child by this exact name, so renaming the child in the
             // template breaks the check.
             EXPECT_NE(TolvikUtils::FindComponent<engine::ParticleSystem>(go, "trial"), nullptr);
         }},
        {"Bomb_bullet_hit",
         [](GameObject* go) { EXPECT_NE(go->GetComponent<engine::ParticleSystem>(), nullptr); }},
    };
    return cases;
}

// Track paths of `animator`'s states that name no object below it.
std::vector<std::string> UnboundTracks(engine::Animator& animator) {
    // Collects the faults instead of stopping at the first, so one run lists each broken path of
    // an animator.
    std::vector<std::string> unbound;
    // Without a controller there are no states to walk through. Returning a line here keeps that
    // from looking like a clean result.
    if (!animator.controller) return {animator.gameObject()->name() + ": no controller"};
    for (const engine::AnimatorState& state : animator.controller->states) {
        // A state may have no clip, and then it has no paths to check.
        if (!state.clip) continue;
        // Paths are resolved from the animator's own transform, not from the root of the copy, so
        // an animator on a child has paths relative to that child. An empty path names nothing
        // below and is skipped.
        for (const engine::AnimationTrack& track : state.clip->tracks)
            if (!track.path.empty() && !animator.transform()->Find(track.path))
                unbound.push_back(animator.gameObject()->name() + ": " + state.name + ": '" +
                                  track.path + "'");
    }
    return unbound;
}

// Takes the scene and managers from ObjectWorld but doesn't call BuildLevel, so the copies made
// here are not mixed with those of the ObjectTest layout.
class ObjectTemplatesTest : public ObjectWorld {};

// The sets must be equal, so the test fails both for a template file without an entry and for an
// entry whose file is gone.
TEST_F(ObjectTemplatesTest, EveryTemplateFileIsCovered) {
    std::set<std::string> files, covered;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(SLINGBALL_ASSETS_DIR) / kObjects)) {
        std::string name = entry.path().filename().string();
        const std::string ext = ".prefab.json";
        // The name must be longer than the extension, so that something is left after cutting.
        // "Spike.prefab.json" has 17 characters; less the 12 of the extension, "Spike" remains.
        if (name.size() > ext.size() && name.ends_with(ext))
            files.insert(name.substr(0, name.size() - ext.size()));
    }
    files.erase("ballReal");  // the ball has its own suite
    for (const TemplateCase& c : Cases()) covered.insert(c.name);
    EXPECT_EQ(files, covered);
}

TEST_F(ObjectTemplatesTest, EveryTemplateFindsItsPartsAndRunsWithoutErrors) {
    engine::GameObject* level = engine::GameObject::Create("currentLevel");
    // Opened after SetUp, so the lines logged while the managers are created don't count, and
    // before the first copy, so that loading is covered.
    engine::LogCapture capture;
    float x = 0;
    // All copies are made before the checks begin, and no frame runs in between. The references
    // don't keep raw pointers to objects that may go away.
    std::vector<std::pair<const TemplateCase*, engine::Ref<GameObject>>> copies;
    for (const TemplateCase& c : Cases()) {
        GameObject* go = TolvikUtils::InstantiateTemplate(
            std::string(kObjects) + c.name, engine::Vector3(x, 0, 0),
            engine::Quaternion(1, 0, 0, 0), level->transform());
        x += 5;  // apart, so that nothing touches
        // Fatal for the whole test: a template that can't be instantiated ends it here, before the
        // parts of the others are checked.
        ASSERT_NE(go, nullptr) << c.name;
        copies.emplace_back(&c, engine::Ref<GameObject>(go));
    }
    for (auto& [c, go] : copies) {
        // Adds the template's name to failures raised inside `parts`, which otherwise would show
        // just the line of the check.
        SCOPED_TRACE(c->name);
        c->parts(go.Get());
        // Covers the animators on children and inactive objects too, not just the one whose states
        // the entry lists.
        for (engine::Animator* animator : go->GetComponentsInChildren<engine::Animator>(true))
            for (const std::string& line : UnboundTracks(*animator)) ADD_FAILURE() << line;
        if (!c->animatorPath) continue;
        engine::Transform* at =
            *c->animatorPath ? go->transform()->Find(c->animatorPath) : go->transform();
        // A path that leads nowhere gives a null transform and so a null animator, and the check
        // below reports both cases alike.
        auto* animator = at ? at->gameObject()->GetComponent<engine::Animator>() : nullptr;
        ASSERT_NE(animator, nullptr);
        for (const char* state : c->plays) EXPECT_TRUE(animator->HasState(state)) << state;
    }
    // Their first second: set-ups, idle clips, the turrets' first turns and volleys.
    Seconds(1.0);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

}  // namespace
}  // namespace slingball::test
