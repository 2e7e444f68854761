/*
 * Checks that animation events naming a function no component of the animator's own object answers
 * to are found without playing anything. Controllers are parsed from inline JSON and put on a
 * parent and its inactive child. The checker then walks the tree and returns one text per problem.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationEventCheck.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace engine::test {
namespace {

class Opener : public Component {
public:
    void OpenAniFinish() {}
};
// Events name their functions as text, so the method has to be registered under that name to count
// as an answer.
const ComponentRegistration<Opener> kOpener("EventCheckOpener", [](auto& t) {
    t.Method("OpenAniFinish", &Opener::OpenAniFinish);
});

class AnimationEventCheckTest : public testing_support::EngineFixture {
protected:
    static std::shared_ptr<AnimatorController> Controller(const char* json) {
        std::string error;
        auto controller = AnimatorController::FromJson(nlohmann::json::parse(json), "test", error);
        // A non-fatal check, because ASSERT cannot be used in a function that returns a value.
        // After a parse error the test goes on with a null controller.
        EXPECT_TRUE(controller) << error;
        return controller;
    }
};

TEST_F(AnimationEventCheckTest, AnEventNobodyOnTheAnimatorsObjectAnswersIsReported) {
    GameObject* root = GameObject::Create("box");
    GameObject* child = GameObject::Create("lid", root->transform());
    child->SetActive(false);  // inactive parts are checked too
    child->AddComponent<Opener>();
    // The misspelt function is called at 0.5 and at 0.7 but must be reported once for the state.
    // The correctly spelt event is answered by the child's Opener and gives no problem.
    child->AddComponent<Animator>()->controller = Controller(R"({"states": [
        {"name": "box@Open", "clip": {"length": 1, "events": [
            {"time": 1, "function": "OpenAniFinish"}, {"time": 0.5, "function": "OpenAniFnish"},
            {"time": 0.7, "function": "OpenAniFnish"}]}}]})");
    // The root's animator has no one to answer "OpenAniFinish": the component sits on the child.
    root->AddComponent<Animator>()->controller = Controller(R"({"states": [
        {"name": "box@Hit", "clip": {"length": 1, "events": [{"time": 0, "function": "OpenAniFinish"}]}}]})");

    std::vector<std::string> problems = CheckAnimationEventReceivers(*root, "box.prefab.json");
    // The order is part of the check: the parent's problem comes before the child's.
    EXPECT_EQ(
        problems,
        (std::vector<std::string>{
            "box.prefab.json: object 'box': state \"box@Hit\" calls \"OpenAniFinish\", which no "
            "component of the object answers to",
            "box.prefab.json: object 'lid': state \"box@Open\" calls \"OpenAniFnish\", which no "
            "component of the object answers to"}));
}

}  // namespace
}  // namespace engine::test
