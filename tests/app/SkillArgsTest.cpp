#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace slingball {
namespace {

TEST(SkillArgsTest, SkillsAreNamedWithAnOptionalLevelAndNeedALevelToPlay) {
    std::string error;
    auto options = ParseCommandLine(
        {"--level", "ObjectTest", "--skill", "Missile:3", "--skill", "Shield"}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->skills.size(), 2u);
    EXPECT_EQ(options->skills[0].name, "Missile");
    EXPECT_EQ(options->skills[0].level, 3);
    EXPECT_EQ(options->skills[1].name, "Shield");
    EXPECT_EQ(options->skills[1].level, 1);

    const std::vector<std::string> bad[] = {
        {"--level", "ObjectTest", "--skill", "Rocket"},     // no such skill
        {"--level", "ObjectTest", "--skill", "None"},       // not a skill
        {"--level", "ObjectTest", "--skill", "Missile:0"},  // levels start at 1
        {"--level", "ObjectTest", "--skill", "Missile:x"},  // not a number
        {"--level", "ObjectTest", "--skill", "Missile:"},   // no level after the colon
        {"--skill", "Missile"},                             // no sandbox run to give it to
    };
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(ParseCommandLine(args, error)) << args.back();
        EXPECT_NE(error.find("skill"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace slingball
