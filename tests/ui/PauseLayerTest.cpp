// The pause screen and the developers' pause screen: what pausing stops, what the list shows,
// the guards of continue and exit, and what exit starts over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/ui/PointerEventData.h"
#include "skills/SkillManager.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/InLevelPanel.h"
#include "ui/PauseDebugLayer.h"
#include "ui/PauseLayer.h"

namespace slingball::ui_test {
namespace {

constexpr const char* kLayerPath = "UI/Prefabs/PauseLayer/PauseLayer";

// The tests drive the layer by its static call, its methods or pointer clicks, and judge the
// outcome by the time scale, the countdown of GM() and the recorded analytics events.
class PauseLayerTest : public ResultPanelFixture {
protected:
    void SetUp() override {
        ResultPanelFixture::SetUp();
        AddLayerToScene();
    }

    // The layer as the game scene holds it: a hidden child "PauseLayer" of "Canvas".
    void AddLayerToScene() {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::GameObject* go = TolvikUtils::InstantiateTemplate(kLayerPath, canvas->transform());
        ASSERT_NE(go, nullptr);
        // LayerObject looks the layer up by this name below "Canvas", so the name must match its
        // default argument.
        go->SetName("PauseLayer");
        go->SetActive(false);
    }

    static engine::GameObject* LayerObject(const char* name = "PauseLayer") {
        return TolvikUtils::FindObject("Canvas", name);
    }
    static PauseLayer* Layer() {
        engine::GameObject* go = LayerObject();
        return go ? go->GetComponent<PauseLayer>() : nullptr;
    }

    // The list elements now under "Content" (destroyed ones are gone after a frame).
    static std::vector<engine::GameObject*> ListOf(engine::GameObject* layer) {
        std::vector<engine::GameObject*> out;
        engine::GameObject* content = TolvikUtils::FindObject(layer, "Content");
        if (!content) return out;
        for (int i = 0; i < content->transform()->childCount(); ++i) {
            engine::GameObject* child = content->transform()->GetChild(i)->gameObject();
            if (!child->IsDestroyed()) out.push_back(child);
        }
        return out;
    }

    // Starts a sub level with a running countdown.
    void Play(int big = 1, int sub = 1) {
        GoTo(big, sub);
        GM().SetLevelTargetNum(2);
        GM().BigLevelStart();
        GM().SubLevelStart();
    }

    // The game's countdown step for the frames of `seconds` of real time.
    void CountDownFor(float seconds) {
        // Sixty frames make a second and a fraction of a frame is cut off: 0.5 gives 30 steps.
        // Step comes before the countdown so that deltaTime belongs to the new frame; with the
        // time scale at 0 it is 0 and the countdown takes nothing off.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
            GM().CountDownStep(engine::Time::deltaTime());
        }
    }
};

TEST_F(PauseLayerTest, PausingFreezesTheCountdownAndContinueLetsItRunAgain) {
    Play();
    CountDownFor(1);
    float before = GM().mCurrentLeftTime;
    PauseLayer::ShowPauseLayer();
    EXPECT_TRUE(LayerObject()->activeSelf());
    EXPECT_EQ(CountEvents("PauseGame"), 1);
    CountDownFor(3);
    EXPECT_FLOAT_EQ(GM().mCurrentLeftTime, before);

    ClickButton(LayerObject(), "Continue");
    CountDownFor(1);
    EXPECT_NEAR(GM().mCurrentLeftTime, before - 1, 0.05f);
    // The out animation ends by hiding the layer.
    EXPECT_FALSE(LayerObject()->activeSelf());
}

TEST_F(PauseLayerTest, ContinuingAfterTouchSlowMotionRestoresFullSpeed) {
    Play();
    // The pause has to win over a slow motion that is already running, and continue has to end at
    // 1 with no priority held, not fall back to the 0.05 from before the pause.
    GM().TimeScale(0.05f, TimeScalePriority::Touch);
    PauseLayer::ShowPauseLayer();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(GM().currentTimeScalePriority, TimeScalePriority::System);
    Layer()->ResumeGame();
    RunFor(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(GM().currentTimeScalePriority, TimeScalePriority::None);
}

TEST_F(PauseLayerTest, AContinueWithinTwoSecondsOfTheLastIsIgnored) {
    Play();
    PauseLayer::ShowPauseLayer();
    Layer()->ResumeGame();
    RunFor(0.5);
    PauseLayer::ShowPauseLayer();
    Layer()->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the second continue came 0.5 s after the first";
    // This makes 0.5 + 1.6 = 2.1 s since the accepted continue, but just 1.6 s since the ignored
    // one, so an ignored press must not renew the guard. The time scale is 0 meanwhile, so the
    // guard has to count unscaled time.
    RunFor(1.6);
    Layer()->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseLayerTest, TheListShowsTheHeldSkillsWithTheirLevelsAfreshAtEveryPause) {
    Play();
    Skills().AddSkill(SkillType::Shield, 2);
    Skills().AddSkill(SkillType::Missile, 1);
    Skills().AddSkill(SkillType::Laser, 1);
    Skills().RemoveSkill(SkillType::Laser);  // held at level 0: not listed
    PauseLayer::ShowPauseLayer();
    std::vector<engine::GameObject*> list = ListOf(LayerObject());
    ASSERT_EQ(list.size(), 2u);
    std::vector<std::string> levels;
    // A hidden "num" is written as "-", which is how a skill at level 1 is expected to look:
    // Shield at 2 gives "X2", Missile at 1 gives "-".
    for (engine::GameObject* element : list)
        levels.push_back(Shown(element, "num") ? TextAt(element, "num") : "-");
    EXPECT_EQ(levels, (std::vector<std::string>{"X2", "-"}));  // value order: Shield, Missile

    Layer()->ResumeGame();
    RunFor(2.1);
    Skills().AddSkill(SkillType::Laser, 1);
    PauseLayer::ShowPauseLayer();
    // The frame lets the elements of the first pause go. Shield, Missile and Laser then make 3; a
    // list that was added to instead of rebuilt would hold 5.
    Step();
    EXPECT_EQ(ListOf(LayerObject()).size(), 3u);
}

TEST_F(PauseLayerTest, ThePauseButtonOpensThePauseScreenOnceWithinHalfASecond) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    engine::GameObject* go =
        TolvikUtils::InstantiateTemplate(InLevelPanel::kTemplate, canvas->transform());
    ASSERT_NE(go, nullptr);
    InLevelPanel* panel = go->GetComponent<InLevelPanel>();
    // Both presses fall in the same frame, so one event is expected. The press 0.6 s later counts
    // although the game is already paused, so this guard too runs on unscaled time.
    panel->OnPauseClick();
    panel->OnPauseClick();
    EXPECT_EQ(CountEvents("PauseGame"), 1);
    RunFor(0.6);
    panel->OnPauseClick();
    EXPECT_EQ(CountEvents("PauseGame"), 2);
}

TEST_F(PauseLayerTest, ExitAtSubLevelTwoStartsTheBigLevelOverThroughTheLoadingScreen) {
    // This number has to reach the exit event as "count" before the exit sets it back to 0, so
    // both values are checked below.
    GM().SetMBigLevelFinishBeforeDie(4);
    Play(2, 2);
    Skills().AddSkill(SkillType::Shield, 2);
    PauseLayer::ShowPauseLayer();
    ClickButton(LayerObject(), "Exit");
    ClickButton(LayerObject(), "Exit");  // within 1 s: ignored
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(GM().GetCurrentSubLevel(), 1);
    EXPECT_EQ(GM().MBigLevelFinishBeforeDie(), 0);
    EXPECT_EQ(Skills().CurrentSkillCount(), 0);
    ASSERT_EQ(CountEvents("levelexit"), 1);
    const engine::AnalyticsParams* params = nullptr;
    for (const auto& e : engine::Analytics::Events())
        if (e.name == "levelexit") params = &e.params;
    auto param = [&](const char* name) {
        const engine::AnalyticsValue* value = params->Find(name);
        return value ? value->ToJson() : "<none>";
    };
    // ToJson puts quotes around text and none around numbers. The event carries the sub level that
    // was left, 2, although the current one is already 1. One skill held at level 2 is reported as
    // 2, so levels are counted, not kinds.
    EXPECT_EQ(param("level"), "\"2_2\"");
    EXPECT_EQ(param("count"), "4");
    EXPECT_EQ(param("skillCount"), "2");
    EXPECT_EQ(App().calls.front().rfind("UmengLevelFail ", 0), 0u);
    RunFor(4);
    EXPECT_EQ(sceneBuilds, 2);
}

TEST_F(PauseLayerTest, ExitingWithTheCountdownNearlyOutFailsNothingDuringTheLoadingScreen) {
    Play();
    // 0.1 s is about 6 frames, and the loop below runs 30 with time moving again. The countdown
    // would reach zero on the way unless the exit had ended it.
    GM().mCurrentLeftTime = 0.1f;
    PauseLayer::ShowPauseLayer();
    Layer()->ExitGame();
    CountDownFor(0.5);
    EXPECT_EQ(GM().mBigLevelDieTime, 0);
    EXPECT_FALSE(GM().mIsLevelFail);
    EXPECT_EQ(CountEvents("levelfail"), 0);
}

TEST_F(PauseLayerTest, WithoutThePauseLayerTheGameIsNotStopped) {
    engine::Destroy(LayerObject());
    Step();
    Play();
    engine::LogCapture log;
    // Stopping the time without a layer would leave the player no Continue button, so the call has
    // to log and leave both the time scale and the events as they were.
    PauseLayer::ShowPauseLayer();
    EXPECT_EQ(log.Count("the game is not paused"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(CountEvents("PauseGame"), 0);
}

// ---- The developers' pause screen -------------------------------------------------------------

TEST_F(PauseLayerTest, TheDeveloperLayerIsMadeOnceAndListsEverySkillOfTheRegistry) {
    PauseDebugLayer::ShowPauseLayer();
    engine::GameObject* layer = LayerObject(PauseDebugLayer::kDebugLayerName);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(ListOf(layer).size(), Skills().mSkillTypeTem.size());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    layer->GetComponent<PauseDebugLayer>()->ResumeGame();
    RunFor(2.1);
    PauseDebugLayer::ShowPauseLayer();
    Step();
    // FindObject would return one match, so copies are counted by going through the children of
    // the canvas; each comparison adds 0 or 1.
    int copies = 0;
    engine::Transform* canvas = engine::GameObject::Find("Canvas")->transform();
    for (int i = 0; i < canvas->childCount(); ++i)
        copies += canvas->GetChild(i)->gameObject()->name() == PauseDebugLayer::kDebugLayerName;
    EXPECT_EQ(copies, 1);
    // The pointer from the first call still serves, as the same layer is opened again and its list
    // refilled rather than doubled.
    EXPECT_EQ(ListOf(layer).size(), Skills().mSkillTypeTem.size());
}

TEST_F(PauseLayerTest, ADeveloperPressAddsALevelAndASecondaryPressTakesOneAway) {
    PauseDebugLayer::ShowPauseLayer();
    engine::GameObject* layer = LayerObject(PauseDebugLayer::kDebugLayerName);
    ASSERT_NE(layer, nullptr);
    PauseDebugSkillIconElement* shield = nullptr;
    for (engine::GameObject* go : ListOf(layer)) {
        auto* element = go->GetComponent<PauseDebugSkillIconElement>();
        if (element && element->currentSkillType == SkillType::Shield) shield = element;
    }
    ASSERT_NE(shield, nullptr);
    engine::GameObject* go = shield->gameObject();
    EXPECT_FALSE(Shown(go, "num"));
    engine::PointerEventData press;
    press.button = engine::PointerButton::Left;
    shield->OnPointerDown(press);
    shield->OnPointerDown(press);
    EXPECT_EQ(Skills().GetSkillLevel(SkillType::Shield), 2);
    EXPECT_EQ(TextAt(go, "num"), "X2");
    press.button = engine::PointerButton::Right;
    shield->OnPointerDown(press);
    // Level 2 goes to 1 and then to 0, where the number is hidden again. Presses without any time
    // between them count, so no repeat guard applies here.
    shield->OnPointerDown(press);
    EXPECT_EQ(Skills().GetSkillLevel(SkillType::Shield), 0);
    EXPECT_FALSE(Shown(go, "num"));
}

}  // namespace
}  // namespace slingball::ui_test
