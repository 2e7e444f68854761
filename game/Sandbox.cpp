#include "game/Sandbox.h"

#include <algorithm>

#include "ball/BallControl.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "game/LevelBuild.h"
#include "skills/SkillManager.h"

namespace slingball {

static const engine::ComponentRegistration<Sandbox> kSandbox("Sandbox");

void Sandbox::Awake() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    GiveSkills();
    mPlayAssets.Load();
    LevelBuild::BuiltLevel built = LevelBuild::BuildFirstLevel(
        LayoutName, transform(), Variant.value_or(gm->CurrentLevelDifficultyType()));
    if (!built.layout) return;
    mCurrentLevelGo = built.layout;
    LevelBuild::FrameCameras(built.layout, engine::GameObject::Find("Camera"));
    if (built.ball) ball = built.ball;
    // As the game scene and its in-level panel do: the clock waits for the first shot, the
    // countdown is full and one touch may hold the slow motion as long as the upgrade allows.
    gm->PauseGame();
    gm->BigLevelStart();
    gm->CurrentSlowTime = gm->GetCurrentSlowTime();
}

void Sandbox::GiveSkills() {
    SkillManager* skills = SkillManager::Instance();
    if (Skills.empty() || !skills) return;
    // Set, not added: the R key opens the sandbox again with the same levels.
    skills->ResetSkill();
    for (const auto& [skill, level] : Skills)
        skills->AddSkill(skill, std::min(level, skills->GetMaxSkillLevel(skill)));
}

void Sandbox::Start() {
    // The layout is shown: its objects start their show (the rabbits' anger), as in the game.
    if (GameManager* gm = GameManager::Instance()) gm->OnLevelLoadFinish.Invoke();
}

void Sandbox::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (engine::Input::GetKeyDown(kRestartKey)) {
        // A fresh copy of the layout, in normal time whatever was going on.
        gm->TimeScaleNormal(TimeScalePriority::System);
        engine::SceneManager::LoadScene(kSceneName);
        return;
    }
    gm->CountDownStep(engine::Time::deltaTime());
}

}  // namespace slingball
