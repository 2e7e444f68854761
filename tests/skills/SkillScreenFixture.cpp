/*
 * Builds the world the skill screen tests run in, then drives and reads it the way a player would.
 * Input goes through the engine's pointer queue and takes effect in the frame that Step runs, so a
 * press, its release and their results follow frame order. Results come back from two places:
 * texts looked up by object name and the events recorded in Analytics. Lookups that find nothing
 * yield marker values, so a failed comparison shows what was absent and the test does not crash.
 */
#include "tests/skills/SkillScreenFixture.h"

#include <climits>

#include "config/ConfigManager.h"
#include "config/SkillTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/RandomSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "tests/support/GameServices.h"

namespace slingball::test {

void VideoApplication::ShowIncentivizedAd(BoolCallback completed, float) {
    ++videosShown;
    // The callback runs before this call returns, so the count is raised first. An unpaid video is
    // still counted.
    completed(pays);
}

void VideoApplication::ShowIncentivizedAd(BoolCallback completed) {
    ShowIncentivizedAd(std::move(completed), 2.0f);
}

// Preferences, text source, random seed and screen size are put in place before the engine starts,
// so nothing created afterwards sees leftovers of an earlier test. The fixed seed makes draws from
// RandomSource repeat from run to run.
void SkillScreenFixture::SetUp() {
    testing_support::ResetGameServices();
    ConfigManager::SetTextSource(testing_support::ShippedTable);
    mPrefs.OpenMemory();
    engine::PlayerPrefs::Use(&mPrefs);
    engine::RandomSource::Seed(77);
    engine::Screen::Reset();
    engine::Screen::SetSize(1080, 1920);
    EngineFixture::SetUp();
    mApp = engine::GameObject::Create("app")->AddComponent<VideoApplication>();
    const auto& rectType = *engine::ComponentRegistry::Find("RectTransform");
    engine::GameObject* canvas = engine::GameObject::Create("Canvas", rectType);
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    mCanvas = engine::Ref<engine::GameObject>(canvas);
    mHint = engine::Ref<engine::GameObject>(
        TolvikUtils::InstantiateTemplate("UI/Prefabs/SkillHintLayer", canvas->transform()));
    Step();
}

// The engine goes first, while the preference store is still installed. Use(nullptr) then drops
// the global pointer to mPrefs, which dies with the fixture.
void SkillScreenFixture::TearDown() {
    EngineFixture::TearDown();
    engine::PlayerPrefs::Use(nullptr);
    engine::RandomSource::Unseed();
    engine::Screen::Reset();
    testing_support::ResetGameServices();
}

void SkillScreenFixture::UnlockOnly(const std::vector<SkillType>& unlocked) {
    SkillManager& skills = Skills();
    // Stored flags of all skills are zeroed before the list is cleared, so UnlockSkill starts from
    // nothing in both places and an earlier unlock can't survive in either.
    for (int i = 0; i < kSkillCount; ++i)
        engine::PlayerPrefs::SetInt(
            std::string(SkillManager::PRIFEX_SKILL_KEY) + std::string(SkillTypeName(SkillAt(i))),
            0);
    skills.mUnlockedSkill.clear();
    for (SkillType skill : unlocked) skills.UnlockSkill(SkillTypeName(skill));
}

void SkillScreenFixture::Maximise(SkillType skill) {
    Skills().AddSkill(skill, Skills().GetMaxSkillLevel(skill));
}

void SkillScreenFixture::SetShownBigLevel(int level) {
    engine::PlayerPrefs::SetInt("CurrentShowBigLevel", level);
}

engine::GameObject* SkillScreenFixture::Spawn(const std::string& path) {
    return TolvikUtils::InstantiateTemplate(path, Canvas()->transform());
}

engine::GameObject* SkillScreenFixture::Child(engine::GameObject* root, const std::string& name) {
    engine::GameObject* found = TolvikUtils::FindObjectByNameInAllChildren(root, name);
    // EXPECT lets the test go on, so callers may receive null and have to check for it, as TextOf
    // does.
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
}

std::string SkillScreenFixture::TextOf(engine::GameObject* root, const std::string& name) {
    engine::GameObject* go = Child(root, name);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no text>";
}

engine::Vector2 SkillScreenFixture::ScreenPoint(engine::GameObject* go) {
    // Stays at (-1, -1), outside the screen, when the object is null or has no RectTransform.
    engine::Vector2 pixel{-1, -1};
    if (auto* rect = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr)
        engine::RectTransformUtility::CenterPixel(*rect, pixel);
    return pixel;
}

void SkillScreenFixture::Press(engine::GameObject* go) {
    engine::Input::QueuePointer({engine::PointerPhase::Down, ScreenPoint(go), 0});
    Step();
}

void SkillScreenFixture::Release(engine::GameObject* go) {
    engine::Input::QueuePointer({engine::PointerPhase::Up, ScreenPoint(go), 0});
    Step();
}

void SkillScreenFixture::Click(engine::GameObject* go) {
    Press(go);
    Release(go);
}

int SkillScreenFixture::CountEvents(const std::string& name) {
    int count = 0;
    for (const auto& e : engine::Analytics::Events()) count += e.name == name;
    return count;
}

namespace {

const engine::AnalyticsValue* LastParam(const std::string& event, const std::string& param) {
    const engine::AnalyticsValue* found = nullptr;
    // A later event of the same name replaces the earlier result, even when the lookup in the
    // later one finds nothing.
    for (const auto& e : engine::Analytics::Events())
        if (e.name == event) found = e.params.Find(param);
    return found;
}

}  // namespace

std::string SkillScreenFixture::TextParam(const std::string& event, const std::string& param) {
    const engine::AnalyticsValue* v = LastParam(event, param);
    const auto* s = v ? std::get_if<std::string>(&v->Value()) : nullptr;
    return s ? *s : "<none>";
}

long long SkillScreenFixture::IntParam(const std::string& event, const std::string& param) {
    const engine::AnalyticsValue* v = LastParam(event, param);
    const auto* i = v ? std::get_if<int64_t>(&v->Value()) : nullptr;
    // LLONG_MIN marks an absent event or parameter, and also a value held as something other than
    // int64_t.
    return i ? *i : LLONG_MIN;
}

}  // namespace slingball::test
