/*
 * Checks frame-based keyboard and pointer input by queuing events, advancing a frame with Step()
 * and then reading the state. Queued events become visible only after the next Step(); GetKeyDown
 * is true for a single frame, while GetKey holds until a release arrives. The key name test needs
 * no engine and checks how text turns into key codes.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class InputTest : public testing_support::EngineFixture {};

TEST_F(InputTest, KeyDownIsTrueForExactlyTheFrameItWentDown) {
    Input::QueueKey(KeyCode::F3, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F3));
    EXPECT_TRUE(Input::GetKey(KeyCode::F3));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F3));
    EXPECT_TRUE(Input::GetKey(KeyCode::F3));
    Input::QueueKey(KeyCode::F3, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F3));
    EXPECT_FALSE(Input::GetKey(KeyCode::F3));
}

TEST_F(InputTest, APressAndReleaseInOneFrameStillCountsAsDown) {
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, PointerEventsArriveInOrderForOneFrame) {
    Input::QueuePointer({PointerPhase::Down, {10, 20}});
    Input::QueuePointer({PointerPhase::Move, {15, 25}});
    Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    // Both queued events are kept for the frame, and the position is that of the later one.
    ASSERT_EQ(Input::PointerEventsThisFrame().size(), 2u);
    EXPECT_EQ(Input::PointerPosition(), Vector2(15, 25));
    Input::QueuePointer({PointerPhase::Up, {15, 25}});
    Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    Step();
    EXPECT_TRUE(Input::PointerEventsThisFrame().empty());
}

TEST(KeyNames, ParseTheKeysScriptsUse) {
    EXPECT_EQ(KeyCodeFromName("F2"), KeyCode::F2);
    EXPECT_EQ(KeyCodeFromName("F12"), KeyCode::F12);
    EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Q"), KeyCode::Q);
    // A name that matches no key gives KeyCode::None rather than an error.
    EXPECT_EQ(KeyCodeFromName("F13"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName("esc"), KeyCode::None);
}

}  // namespace
