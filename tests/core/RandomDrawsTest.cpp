/*
 * Checks the random helpers of TolvikUtils: integers from a range, draws without repeats, picks
 * from lists and shuffles. The fixture seeds RandomSource with a fixed number and unseeds it
 * afterwards, so the counting tests do not vary from run to run. Draws without repeats keep their
 * state in a set owned by the caller, and passing the same set again is what links the calls into
 * a cycle. Tests that compare two streams seed the source again before each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/TolvikUtils.h"
#include "engine/services/RandomSource.h"

using namespace slingball;

namespace {

class RandomDrawsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RandomSource::Seed(20240611); }
    void TearDown() override { engine::RandomSource::Unseed(); }
};

TEST_F(RandomDrawsTest, TheSeedIsFourLittleEndianBytesOfTheRandomSource) {
    engine::RandomSource::Seed(7);
    std::vector<uint8_t> bytes = engine::RandomSource::NextBytes(4);
    // The bytes 1, 2, 3, 4 give 0x04030201. The top byte is widened to unsigned before its shift,
    // because a byte of 128 or more moved up by 24 does not fit a signed int.
    int32_t expected = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                            static_cast<uint32_t>(bytes[3]) << 24);
    // Seeding again with the same number rewinds the source, so the call below reads the same four
    // bytes.
    engine::RandomSource::Seed(7);
    EXPECT_EQ(TolvikUtils::GetRandomSeed(), expected);
}

TEST_F(RandomDrawsTest, ASeededRunDrawsTheSameValues) {
    auto draw = [] {
        // Reseeding inside the lambda makes each call independent of earlier draws. The shuffled
        // list is appended to the 20 integers, so one comparison covers both kinds of draw.
        engine::RandomSource::Seed(99);
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) values.push_back(TolvikUtils::RandomInt(0, 1000));
        std::vector<int> order = {1, 2, 3, 4, 5, 6};
        TolvikUtils::Reshuffle(order);
        values.insert(values.end(), order.begin(), order.end());
        return values;
    };
    EXPECT_EQ(draw(), draw());
}

TEST_F(RandomDrawsTest, RandomIntCoversBothEndsAndNothingElse) {
    std::map<int, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[TolvikUtils::RandomInt(-1, 1)];
    ASSERT_EQ(seen.size(), 3u);
    for (auto& [value, count] : seen) {
        EXPECT_GE(value, -1);
        EXPECT_LE(value, 1);
        // 600 draws over three values average 200 each, so the bound of 120 catches a badly skewed
        // draw without being tight.
        EXPECT_GT(count, 120) << value;  // about 200 each
    }
}

TEST_F(RandomDrawsTest, DegenerateRangesGiveTheirLowerBound) {
    EXPECT_EQ(TolvikUtils::RandomInt(4, 4), 4);
    EXPECT_EQ(TolvikUtils::RandomInt(5, 4), 5);  // an empty range
    EXPECT_EQ(TolvikUtils::RandomInt(9, 2), 9);
    // Both ends are inclusive, so a range ending at INT32_MAX shows whether adding one to the
    // upper bound overflows.
    int top = TolvikUtils::RandomInt(INT32_MAX - 1, INT32_MAX);
    EXPECT_GE(top, INT32_MAX - 1);
}

TEST_F(RandomDrawsTest, IsExitAddsNewValues) {
    std::set<int> set;
    // The return value tells whether the number was already there; a new one is inserted by the
    // same call.
    EXPECT_FALSE(TolvikUtils::IsExit(set, 3));
    EXPECT_TRUE(TolvikUtils::IsExit(set, 3));
    EXPECT_EQ(set, std::set<int>{3});
}

TEST_F(RandomDrawsTest, NotRepeatGivesEveryValueOncePerCycle) {
    for (int round = 0; round < 20; ++round) {
        // Both groups of three share this set. The first three draws use up 0, 1 and 2, and the
        // fourth finds nothing left and starts a new cycle. Sorting removes the order, which is
        // free to vary.
        std::set<int> memory;
        std::vector<int> first, second;
        for (int i = 0; i < 3; ++i) first.push_back(TolvikUtils::RandomIntNotRepeat(0, 2, memory));
        for (int i = 0; i < 3; ++i) second.push_back(TolvikUtils::RandomIntNotRepeat(0, 2, memory));
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(second, (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(RandomDrawsTest, NotRepeatOrdersVary) {
    std::set<std::vector<int>> orders;
    // This overload returns a whole cycle at once. Three values have 3! = 6 orders, and 200 cycles
    // are ample to meet them all.
    for (int i = 0; i < 200; ++i) orders.insert(TolvikUtils::RandomIntNotRepeat(0, 2));
    EXPECT_EQ(orders.size(), 6u);
    for (const auto& order : orders) {
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(RandomDrawsTest, AMemoryWithOutsideValuesStillStartsANewCycle) {
    // Both values of the range are used, yet the set holds four entries, so comparing its size for
    // equality with the range's 2 would never start a new cycle. A size of 1 afterwards shows that
    // the outside values were cleared as well.
    std::set<int> memory{-1, 0, 1, 7};
    EXPECT_GE(TolvikUtils::RandomIntNotRepeat(0, 1, memory), 0);
    EXPECT_EQ(memory.size(), 1u);
}

TEST_F(RandomDrawsTest, OppositeDrawsHaveBothSignsAndTheRangeMagnitude) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        int v = TolvikUtils::RandomIntOPP(2, 3);
        // The range gives the magnitude and the sign is drawn too, so 0 and 1 never appear.
        EXPECT_TRUE(std::abs(v) == 2 || std::abs(v) == 3) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, 2, 3}));
    std::set<bool> hits;
    for (int i = 0; i < 100; ++i) hits.insert(TolvikUtils::Hit());
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(RandomDrawsTest, ListDraws) {
    const std::vector<std::string> empty;
    const std::vector<std::string> one = {"A"};
    const std::vector<std::string> two = {"A", "B"};
    EXPECT_FALSE(TolvikUtils::RandomList(empty).has_value());
    EXPECT_EQ(TolvikUtils::RandomList(one), "A");
    EXPECT_FALSE(TolvikUtils::RandomListNotRepeat(empty, std::string("A")).has_value());
    // With a single element there is nothing else to choose, so the excluded one is returned after
    // all.
    EXPECT_EQ(TolvikUtils::RandomListNotRepeat(one, std::string("A")), "A");
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(TolvikUtils::RandomListNotRepeat(two, std::string("A")), "B");
    // An absent element excludes nothing.
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(*TolvikUtils::RandomListNotRepeat(two, std::string("C")));
    EXPECT_EQ(seen.size(), 2u);

    // The set carries over from the first draw to the second, so two draws must yield both
    // elements.
    std::set<int> memory;
    std::set<std::string> cycle;
    for (int i = 0; i < 2; ++i) cycle.insert(*TolvikUtils::RandomListNotRepeat(two, memory));
    EXPECT_EQ(cycle.size(), 2u);
    EXPECT_FALSE(TolvikUtils::RandomListNotRepeat(empty, memory).has_value());
}

TEST_F(RandomDrawsTest, ReshuffleKeepsTheElementsAndReachesEveryOrder) {
    std::vector<int> empty;
    TolvikUtils::Reshuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one = {5};
    TolvikUtils::Reshuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});

    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 1200; ++i) {
        // Rebuilt on each pass, so that the counts measure one shuffle from a fixed start and not
        // the sum of many.
        std::vector<int> list = {1, 2, 3};
        TolvikUtils::Reshuffle(list);
        ++orders[list];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (auto& [order, count] : orders) EXPECT_GT(count, 120);  // about 200 each
}

}  // namespace
