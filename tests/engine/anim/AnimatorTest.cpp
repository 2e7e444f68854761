/*
 * Drives Animator frame by frame on a virtual clock and checks which events fire, where tracks put
 * their targets and which state is current. Clips and controllers are written as JSON into the
 * fixture's temporary asset root, loaded through Resources and played on objects carrying an
 * EventLog, whose list of calls shows the order of events. Elapsed time is the frame count times
 * the frame length, times the animator's speed, so most expected values follow from simple sums.
 * Further tests cover transitions, time scaling, enabling, copying and the reports for bad data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimFixture.h"

namespace engine::test {

// Makes the methods callable by the names used in clip events. Between them they take a string, an
// int, a float and no argument, so each kind of event is covered.
static const ComponentRegistration<EventLog> kEventLog("AnimTestEventLog", [](auto& t) {
    t.Method("Mark", &EventLog::Mark);
    t.Method("Hit", &EventLog::Hit);
    t.Method("Grow", &EventLog::Grow);
    t.Method("Ping", &EventLog::Ping);
});

// Lets tracks reach these two members by name. The colour is not registered here, since FakeImage
// offers it through ColorTarget.
static const ComponentRegistration<FakeImage> kFakeImage("AnimTestImage", [](auto& t) {
    t.Field("sprite", &FakeImage::sprite);
    t.Field("fillAmount", &FakeImage::fillAmount);
});

namespace {

using Animators = AnimTest;

// A box: idle by default, opened once; "Open" has events at its start, inside and at its end.
void WriteBox(AnimTest& t, std::function<void(const std::string&, const std::string&)> write) {
    // Writing goes through the callback because the fixture's Write is protected and this is a
    // free function. The events are listed out of time order on purpose, so a test that sees them
    // in order proves that they were sorted.
    write("Anim/box/Open.anim.json", R"({
        "length": 1, "loop": false,
        "tracks": [{"path": "lid", "property": "localPosition",
                    "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 1, "value": [0, 2, 0]}]}],
        "events": [{"time": 1, "function": "Mark", "string": "end"},
                   {"time": 0, "function": "Mark", "string": "start"},
                   {"time": 0.25, "function": "Ping"},
                   {"time": 0.5, "function": "Hit", "int": 2}]})");
    // The default is the second state in the list, so starting in box@Idle shows that defaultState
    // was followed and not the position.
    write("Anim/box.controller.json", R"({
        "defaultState": "box@Idle",
        "states": [{"name": "box@Open", "clip": "Anim/box/Open"},
                   {"name": "box@Idle", "clip": {"length": 2, "loop": true}},
                   {"name": "box@Shake", "clip": {"length": 0.1, "loop": true,
                        "events": [{"time": 0.05, "function": "Grow", "float": 1.5}]}}],
        "parameters": [],
        "transitions": []})");
}

// The events of box@Open by time: 0, 0.25, 0.5 and 1 s.
const std::vector<std::string> kOpenEvents = {"Mark:start", "Ping", "Hit:2", "Mark:end"};

TEST_F(Animators, EventsFireOnceEachInOrderAndAgainOnARestart) {
    WriteBox(*this, [this](auto& p, auto& s) { Write(p, s); });
    EventLog* log = nullptr;
    Animator* animator = MakeAnimated("box", "Anim/box", &log);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "box@Idle");
    animator->Play("box@Open");
    // 90 frames are 1.5 s, enough to pass the event that sits exactly on the clip's end at 1 s.
    Frames(90);
    EXPECT_EQ(log->calls, kOpenEvents);

    // From its start again: every event once more, in order.
    animator->Play("box@Open", -1, 0);
    // The explicit start time of 0 makes the call above a restart; without it, Play leaves a state
    // that is already current running.
    Frames(90);
    std::vector<std::string> twice = kOpenEvents;
    twice.insert(twice.end(), kOpenEvents.begin(), kOpenEvents.end());
    EXPECT_EQ(log->calls, twice);
}

TEST_F(Animators, OneLargeFrameFiresEveryPassedEventInOrder) {
    WriteBox(*this, [this](auto& p, auto& s) { Write(p, s); });
    EventLog* log = nullptr;
    Animator* animator = MakeAnimated("box", "Anim/box", &log);
    animator->speed = 3;  // a 1/3 s frame covers the whole second of the clip
    animator->Play("box@Open");
    // A step from 0 to 1 s includes both of its ends, so the events at 0 and at 1 s fire in this
    // one frame.
    Frames(1, 1.0 / 3);
    EXPECT_EQ(log->calls, kOpenEvents);
    Frames(3, 1.0 / 3);
    EXPECT_EQ(log->calls, kOpenEvents);  // nothing twice once it is over

    // A looping clip of 0.1 s passes its event three times in one 1/3 s frame.
    log->calls.clear();
    animator->speed = 1;
    animator->Play("box@Shake");
    // The event at 0.05 s comes round at 0.15 and 0.25 s; the next, at 0.35 s, lies beyond the
    // 0.333 s of this frame.
    Frames(1, 1.0 / 3);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Grow:1.50", "Grow:1.50", "Grow:1.50"}));
}

TEST_F(Animators, PlayRestartsOnlyWhenAskedOrForAnotherState) {
    WriteBox(*this, [this](auto& p, auto& s) { Write(p, s); });
    EventLog* log = nullptr;
    Animator* animator = MakeAnimated("box", "Anim/box", &log);
    animator->Play("box@Open");
    Frames(45);                  // 0.75 s
    animator->Play("box@Open");  // already playing: goes on
    Frames(1);
    // The clip lasts 1 s, so 45 + 1 frames give 46/60. Had the second Play restarted it, this
    // would read 1/60.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 46.f / 60, 1e-3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("box@Open"));

    log->calls.clear();
    animator->Play("box@Open", 0, 0.5f);  // from the middle: only the events after it
    Frames(60);
    // The start point counts as passed too: the event at exactly 0.5 fires, while those at 0 and
    // 0.25 are skipped.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Hit:2", "Mark:end"}));
    // 0.5 plus 60 frames is about 1.5, so the normalized time of a clip that does not loop runs on
    // beyond 1.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1);

    LogCapture capture;
    animator->Play("box@Missing");
    animator->Play("box@Missing");
    // An unknown state is reported once however often it is asked for, and the current state stays
    // as it was.
    EXPECT_EQ(capture.Count("no state 'box@Missing'"), 1);
    EXPECT_EQ(animator->GetCurrentStateName(), "box@Open");
}

TEST_F(Animators, AnEventThatPlaysAnotherStateEndsTheOldPass) {
    WriteBox(*this, [this](auto& p, auto& s) { Write(p, s); });
    EventLog* log = nullptr;
    Animator* animator = MakeAnimated("box", "Anim/box", &log);
    // Calls Play from inside an event, while the animator is still working through the events of
    // that frame.
    log->onPing = [animator] { animator->Play("box@Idle"); };
    animator->speed = 3;
    animator->Play("box@Open");
    Frames(1, 1.0 / 3);
    // The frame covers all of box@Open, but Ping at 0.25 s leaves the state. The events at 0.5 and
    // 1 s belong to the abandoned pass and must not fire.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Mark:start", "Ping"}));
    EXPECT_EQ(animator->GetCurrentStateName(), "box@Idle");
}

TEST_F(Animators, TracksDriveChildren) {
    // The tracks mix value forms: a position of two numbers leaves z at 0, and a colour may be a
    // hex text or a list. Numbers are blended between keys, while "active" and "sprite" hold a
    // key's value until the next key.
    Write("Anim/fx.anim.json", R"({
        "length": 1,
        "tracks": [
            {"path": "lid", "property": "localPosition", "keys": [{"t": 0, "value": [0, 0]}, {"t": 1, "value": [4, 2]}]},
            {"path": "lid", "property": "localScale.x", "keys": [{"t": 0, "value": 1}, {"t": 1, "value": 3}]},
            {"path": "lid", "property": "localEulerAngles", "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 1, "value": [0, 0, 90]}]},
            {"path": "lid/icon", "property": "color", "keys": [{"t": 0, "value": "#000000FF"}, {"t": 1, "value": [1, 1, 0, 0]}]},
            {"path": "glow", "property": "alpha", "keys": [{"t": 0, "value": 0}, {"t": 1, "value": 1}]},
            {"path": "glow", "property": "active", "keys": [{"t": 0, "value": true}, {"t": 0.5, "value": false}]},
            {"path": "lid/icon", "property": "sprite", "keys": [{"t": 0, "value": "closed"}, {"t": 0.75, "value": "open"}]},
            {"path": "lid/icon", "property": "fillAmount", "keys": [{"t": 0, "value": 0}, {"t": 1, "value": 1}]}
        ]})");
    Write("Anim/fx.controller.json", R"({"states": [{"name": "fx@Play", "clip": "Anim/fx"}]})");
    Animator* animator = MakeAnimated("fx", "Anim/fx");
    // The children are added before the first frame, so the track paths have objects to lead to
    // when playback starts.
    Transform* lid = GameObject::Create("lid", animator->transform())->transform();
    auto* icon = GameObject::Create("icon", lid)->AddComponent<FakeImage>();
    GameObject* glowGo = GameObject::Create("glow", animator->transform());
    auto* glow = glowGo->AddComponent<FakeImage>();
    glowGo->SetActive(false);

    // Halfway through the clip, blended values are at their midpoint: position (2, 1), x scale 2
    // between 1 and 3, angle 45. The sprite stays "closed" because its next key is at 0.75 s.
    Frames(30, 1.0 / 60);  // 0.5 s
    EXPECT_NEAR(lid->localPosition().x, 2, 1e-3);
    EXPECT_NEAR(lid->localPosition().y, 1, 1e-3);
    EXPECT_NEAR(lid->localScale().x, 2, 1e-3);
    // A track on localScale.x must leave the other axes alone.
    EXPECT_FLOAT_EQ(lid->localScale().y, 1);
    EXPECT_NEAR(lid->localEulerAngles().z, 45, 1e-2);
    EXPECT_NEAR(icon->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(icon->color.a, 0.5f, 1e-3);
    // The alpha arrives even though the object is switched off at this same moment.
    EXPECT_NEAR(glow->color.a, 0.5f, 1e-3);
    EXPECT_FALSE(glowGo->activeSelf());  // its key at 0.5 s switched it off
    EXPECT_EQ(icon->sprite, "closed");
    EXPECT_NEAR(icon->fillAmount, 0.5f, 1e-3);

    Frames(30);  // 1 s and beyond: the last keys hold
    Frames(30);
    EXPECT_EQ(lid->localPosition(), Vector3(4, 2, 0));
    EXPECT_EQ(icon->sprite, "open");
    EXPECT_FLOAT_EQ(icon->fillAmount, 1);
    EXPECT_FLOAT_EQ(icon->color.a, 0);
}

TEST_F(Animators, ParametersDriveTransitions) {
    // "Jump" names both a state and a trigger; the two are kept apart. Transitions from "any" can
    // be taken whichever state is current.
    Write("Anim/people.controller.json", R"({
        "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
                   {"name": "Run", "clip": {"length": 1, "loop": true}},
                   {"name": "Jump", "clip": {"length": 0.5}},
                   {"name": "Dance", "clip": {"length": 1}}],
        "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Success", "type": "bool"},
                       {"name": "Speed", "type": "float"}, {"name": "Level", "type": "int", "default": 2}],
        "transitions": [
            {"from": "any", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
            {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1},
            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
            {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]},
            {"from": "any", "to": "Dance", "conditions": [{"parameter": "Success"}, {"parameter": "Level", "mode": "equals", "threshold": 3}]}
        ]})");
    Animator* a = MakeAnimated("people", "Anim/people");
    EXPECT_EQ(a->GetInteger("Level"), 2);
    Frames(2);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    a->SetFloat("Speed", 2);
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Run");
    a->SetTrigger("Jump");
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Jump");
    // Taking the transition resets the trigger. If it stayed set, the jump would be taken again
    // later.
    EXPECT_FALSE(a->GetBool("Jump"));  // the trigger was used up
    Frames(15);
    EXPECT_EQ(a->GetCurrentStateName(), "Jump");
    // The jump lasts 0.5 s, or 30 frames, and 15 + 16 = 31 pass its exit time of 1.
    Frames(16);  // past its end: back to idle, then on to running (Speed still 2)
    EXPECT_EQ(a->GetCurrentStateName(), "Run");
    a->SetFloat("Speed", 0);
    a->SetBool("Success", true);
    Frames(2);
    // Conditions of one transition must all hold. Success is true, but Level still has its default
    // of 2 and not 3.
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");  // Level is 2, so no dance
    a->SetInteger("Level", 3);
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Dance");
    Frames(10);
    EXPECT_EQ(a->GetCurrentStateName(), "Dance");  // not restarted by its own condition
    // The frame that enters the state adds no time, so ten more frames give 10/60. A state
    // re-entered by its own "any" transition would stay near 0.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 10.f / 60, 1e-3);

    LogCapture capture;
    a->SetFloat("Sped", 1);
    a->SetFloat("Sped", 1);
    // As with states, an unknown parameter name is reported once and not at every call.
    EXPECT_EQ(capture.Count("no parameter 'Sped'"), 1);
}

TEST_F(Animators, UnscaledAnimatorsRunWhileTheGameIsStopped) {
    WriteBox(*this, [this](auto& p, auto& s) { Write(p, s); });
    EventLog* scaledLog = nullptr;
    EventLog* unscaledLog = nullptr;
    Animator* scaled = MakeAnimated("scaled", "Anim/box", &scaledLog);
    Animator* unscaled = MakeAnimated("unscaled", "Anim/box", &unscaledLog);
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    scaled->Play("box@Open");
    unscaled->Play("box@Open");
    Time::SetTimeScale(0);
    // 70 frames are about 1.17 s of unscaled time, enough for the whole clip. With a time scale of
    // 0 the other animator must not even fire its event at 0 s.
    Frames(70);
    EXPECT_TRUE(scaledLog->calls.empty());
    EXPECT_EQ(unscaledLog->calls, kOpenEvents);
}

TEST_F(Animators, DisabledAnimatorsStandStillAndStartOverWhenEnabled) {
    WriteBox(*this, [this](auto& p, auto& s) { Write(p, s); });
    EventLog* log = nullptr;
    Animator* animator = MakeAnimated("box", "Anim/box", &log);
    animator->Play("box@Open");
    Frames(20);
    animator->SetEnabled(false);
    Frames(60);
    // 20 frames are 0.33 s, which passes the events at 0 and 0.25 s. The 60 frames spent disabled
    // must not bring the one at 0.5 s.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Mark:start", "Ping"}));
    animator->SetEnabled(true);
    // No frame has run since enabling, so the return to the default state happens at once. The
    // opening is not resumed where it stopped.
    EXPECT_EQ(animator->GetCurrentStateName(), "box@Idle");
    // Switching the whole object off and on must restart the animator just as switching the
    // component does.
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "box@Idle");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0, 1e-6);
}

TEST_F(Animators, AnUpdateModeIsReadFromPrefabText) {
    const ComponentType* type = ComponentRegistry::Find("Animator");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("updateMode");
    ASSERT_NE(field, nullptr);
    GameObject* go = GameObject::Create("go");
    auto* animator = go->AddComponent<Animator>();
    FieldReadContext ctx(go);
    std::string error;
    // The field accepts the mode by name or by number. A failed read returns false and leaves the
    // earlier value in place.
    EXPECT_TRUE(field->read(*animator, "UnscaledTime", ctx, error));
    EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(field->read(*animator, 0, ctx, error));
    EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::Normal);
    EXPECT_FALSE(field->read(*animator, "Sometimes", ctx, error));
    // 4294967297 is 2^32 + 1, which would become 1 if it were cut to 32 bits.
    EXPECT_FALSE(field->read(*animator, 4294967297u, ctx, error)) << "must not wrap around to 1";
    EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::Normal);
}

TEST_F(Animators, BadDataIsReportedAndTheRestLoads) {
    // Each fault costs only its own entry. Track 0 has an unknown property, track 1 a text for a
    // position; event 0 has no function, event 1 two arguments and event 3 an int of 2^32. One
    // track and the Ping event remain.
    Write("Anim/bad.anim.json", R"({
        "length": 1,
        "tracks": [{"path": "a", "property": "wobble", "keys": [{"t": 0, "value": 1}]},
                   {"path": "a", "property": "localPosition", "keys": [{"t": 0, "value": "up"}]},
                   {"path": "a", "property": "alpha", "keys": [{"t": 1, "value": 1}, {"t": 0, "value": 0}]}],
        "events": [{"time": 0.5}, {"time": 0.5, "function": "Hit", "int": 1, "string": "x"},
                   {"time": 0.2, "function": "Ping"}, {"time": 0.3, "function": "Big", "int": 4294967296}]})");
    // Faults that concern a whole clip, such as unreadable JSON or a negative length, make the
    // load fail instead of dropping one entry.
    Write("Anim/broken.anim.json", "{ not json");
    Write("Anim/short.anim.json", R"({"length": -1})");
    // State A stays although its clip is missing; the second A and the nameless state are dropped,
    // which leaves A and B. The three transitions fall to an unknown state, to a parameter itself
    // rejected for its type, and to a text where true or false is needed.
    Write("Anim/odd.controller.json", R"({
        "states": [{"name": "A", "clip": "Anim/missing"}, {"name": "A"}, {"clip": "Anim/bad"},
                   {"name": "B", "clip": "Anim/bad"}],
        "parameters": [{"name": "p", "type": "colour"}, {"name": "q", "type": "bool", "default": "yes"},
                       {"name": "r", "type": 5}],
        "transitions": [{"from": "A", "to": "C"}, {"from": "A", "to": "B", "conditions": [{"parameter": "p"}]},
                        {"from": "A", "to": "B", "hasExitTime": "soon"}],
        "defaultState": "Z"})");
    LogCapture capture;
    auto clip = Resources::Load<AnimationClip>("Anim/bad");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(capture.Contains("bad.anim.json: track 0: unknown property 'wobble'"));
    EXPECT_TRUE(capture.Contains("track 1: key 0"));
    EXPECT_TRUE(capture.Contains("event 0: needs a 'function' name"));
    EXPECT_TRUE(capture.Contains("event 1: has more than one"));
    EXPECT_TRUE(capture.Contains("event 3: 'int' must be a whole number that an int holds"));
    ASSERT_EQ(clip->tracks.size(), 1u);
    EXPECT_EQ(clip->tracks[0].times, (std::vector<float>{0, 1}));  // sorted
    // The keys were listed as 1 and then 0. Once sorted they rise from 0 to 1 over one second, so
    // the sample at 0.25 s is 0.25.
    EXPECT_FLOAT_EQ(clip->tracks[0].Sample(0.25f).x, 0.25f);
    ASSERT_EQ(clip->events.size(), 1u);

    EXPECT_FALSE(Resources::Load<AnimationClip>("Anim/broken"));
    EXPECT_TRUE(capture.Contains("broken.anim.json: is not valid JSON"));
    EXPECT_FALSE(Resources::Load<AnimationClip>("Anim/short"));
    EXPECT_TRUE(capture.Contains("'length' must be"));

    auto controller = Resources::Load<AnimatorController>("Anim/odd");
    ASSERT_TRUE(controller);
    EXPECT_TRUE(capture.Contains("no asset at 'Anim/missing'"));
    EXPECT_TRUE(capture.Contains("state 1: the name 'A' is used twice"));
    EXPECT_TRUE(capture.Contains("state 2: needs a 'name'"));
    EXPECT_TRUE(capture.Contains("parameter 0: unknown type 'colour'"));
    EXPECT_TRUE(capture.Contains("parameter 1: 'default' must be"));
    EXPECT_TRUE(capture.Contains("transition 0: 'to' names the unknown state 'C'"));
    EXPECT_TRUE(capture.Contains("transition 1: a condition names the unknown parameter 'p'"));
    EXPECT_TRUE(capture.Contains("parameter 2: 'type' must be a text"));
    EXPECT_TRUE(capture.Contains("transition 2: 'hasExitTime' must be true or false"));
    EXPECT_TRUE(capture.Contains("'defaultState' names no state"));
    EXPECT_EQ(controller->states.size(), 2u);
    EXPECT_TRUE(controller->transitions.empty());

    // A state whose clip is missing plays nothing and fails nothing.
    GameObject* go = GameObject::Create("odd");
    auto* animator = go->AddComponent<Animator>();
    animator->controller = controller;
    Frames(5);
    // The defaultState "Z" names nothing, so the first state is used.
    EXPECT_EQ(animator->GetCurrentStateName(), "A");
    animator->Play("B");
    Frames(60);
    // The surviving track of B drives a child "a" that this object lacks. That is logged and
    // playback goes on.
    EXPECT_TRUE(capture.Contains("no object at 'a'"));
}

TEST_F(Animators, ACopyStartsFromItsOwnDefaultState) {
    WriteBox(*this, [this](auto& p, auto& s) { Write(p, s); });
    // The source is kept out of any scene, like a prefab, and is only copied. The playing is done
    // by the copy.
    auto original = GameObject::CreateDetached("box");
    original->AddComponent<EventLog>();
    auto* animator = original->AddComponent<Animator>();
    animator->controller = Resources::Load<AnimatorController>("Anim/box");
    animator->speed = 2;
    GameObject* copy = Instantiate(*original);
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->speed, 2);
    // Holds before a frame has run: the copy enters its default state as soon as it is
    // instantiated.
    EXPECT_EQ(copied->GetCurrentStateName(), "box@Idle");
    GameObject::Create("lid", copy->transform());
    copied->Play("box@Open");
    Frames(30);  // 0.5 s at speed 2: the whole clip
    // The copy's own EventLog got the events, and the lid below was moved although it was added to
    // the copy after it was made.
    EXPECT_EQ(copy->GetComponent<EventLog>()->calls, kOpenEvents);
    EXPECT_EQ(copy->transform()->Find("lid")->localPosition(), Vector3(0, 2, 0));
}

}  // namespace
}  // namespace engine::test
