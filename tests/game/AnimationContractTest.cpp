/*
 * Small animation controllers are written as JSON into a temporary asset folder, and the problems
 * AnimationContract::Check reports for them are compared with what each file gets right or wrong.
 * A test writes its files first, then runs the check, then looks for pieces of text in the
 * returned messages. Absent messages matter as much as present ones, since they show that correct
 * clips are not reported. The fixture also hands the same folder to the engine as its asset root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/AnimationContract.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {
namespace {

class AnimationContractTest : public testing_support::EngineFixture {
protected:
    std::filesystem::path AssetRoot() const override { return assets.Path(); }

    // The log capture lives until the function returns, so it spans the whole check. A caller that
    // doesn't need the number of controllers leaves the pointer null.
    std::vector<std::string> Check(size_t* controllers = nullptr) {
        engine::LogCapture quiet;
        return AnimationContract::Check(assets.Path(), controllers);
    }
    // Matches a substring of a single message, so a test can leave out the path or the rest of the
    // sentence. On an empty list it is false.
    static bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    }

    testing_support::TempDir assets;
};

TEST_F(AnimationContractTest, ReportsMissingStatesEventsAndEarlyEndEvents) {
    // A box whose open clip lacks "BoxShake" and raises "OpenAniFinish" halfway, and a target
    // whose die clip is right.
    assets.Write("Anim/box.controller.json", R"({"states": [
        {"name": "box@Hit", "clip": {"length": 0.2}},
        {"name": "box@Open", "clip": {"length": 1, "events": [
            {"time": 0.1, "function": "SlowDown"}, {"time": 0.2, "function": "StartShowCoinAni"},
            {"time": 0.4, "function": "EndShowCoinAni"}, {"time": 0.5, "function": "OpenAniFinish"}]}}]})");
    // The event time equals the clip length, 0.5 of 0.5, so it counts as raised at the end. In the
    // box it comes at 0.5 of 1.
    assets.Write("Anim/target.controller.json", R"({"states": [
        {"name": "target@Die", "clip": {"length": 0.5, "events": [{"time": 0.5, "function": "OpenAniFinish"}]}}]})");
    size_t controllers = 0;
    std::vector<std::string> problems = Check(&controllers);
    EXPECT_EQ(controllers, 2u);
    EXPECT_TRUE(
        Mentions(problems, "Anim/box.controller.json: state \"box@Open\" raises no \"BoxShake\""));
    EXPECT_TRUE(Mentions(problems, "\"box@Open\" raises no \"OpenAniFinish\" at its end"));
    EXPECT_FALSE(Mentions(problems, "\"target@Die\""));
    EXPECT_FALSE(Mentions(problems, "\"box@Hit\""));
    // A required state that is in neither file is reported without a path, as there is no
    // controller to name.
    EXPECT_TRUE(Mentions(problems, "no controller has the state \"ball@Die\""));
}

TEST_F(AnimationContractTest, EveryCopyOfAStateIsHeldToTheContract) {
    // Two spike controllers: one shakes with its sound, the other forgot it.
    assets.Write(
        "a/Spike.controller.json",
        R"({"states": [{"name": "Spike@Shake", "clip": {"length": 0.3, "events": [{"time": 0, "function": "PlaySpikeSound"}]}}]})");
    // Same file name and same state as the first copy, so the folder in the message is what tells
    // the two apart.
    assets.Write("b/Spike.controller.json",
                 R"({"states": [{"name": "Spike@Shake", "clip": {"length": 0.3}}]})");
    std::vector<std::string> problems = Check();
    EXPECT_TRUE(Mentions(
        problems, "b/Spike.controller.json: state \"Spike@Shake\" raises no \"PlaySpikeSound\""));
    EXPECT_FALSE(Mentions(problems, "a/Spike.controller.json"));
}

}  // namespace
}  // namespace slingball::test
