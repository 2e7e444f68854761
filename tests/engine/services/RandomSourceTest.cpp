/*
 * Exercises the static random generator in both of its modes: a seeded one that repeats its
 * sequence and an unseeded one that does not. The generator's state outlives a single test, so the
 * fixture unseeds it after each one. Checks on random output use samples large enough that an even
 * generator practically never misses them.
 */
#include "engine/services/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

class RandomSourceTest : public testing::Test {
protected:
    void TearDown() override { RandomSource::Unseed(); }
};

// A mix of every draw, so a change to any of them shows.
std::vector<uint64_t> Draws() {
    std::vector<uint64_t> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(RandomSource::NextUInt32());
        out.push_back(static_cast<uint64_t>(RandomSource::Range(-100, 100)));
        // Scaling by 16777216 (2 to the 24th) turns the fraction into a comparable integer: 0.5
        // becomes 8388608.
        out.push_back(static_cast<uint64_t>(RandomSource::Value01() * 16777216.f));
    }
    for (uint8_t b : RandomSource::NextBytes(37)) out.push_back(b);
    return out;
}

TEST_F(RandomSourceTest, SameSeedRepeatsEveryDraw) {
    RandomSource::Seed(42);
    EXPECT_TRUE(RandomSource::IsSeeded());
    const std::vector<uint64_t> first = Draws();
    RandomSource::Seed(42);
    EXPECT_EQ(Draws(), first);
    RandomSource::Seed(43);
    EXPECT_NE(Draws(), first);
    RandomSource::Seed(0);  // a zero seed still gives a working generator
    std::vector<uint64_t> zero = Draws();
    // Draws returns 50 * 3 + 37 = 187 values; a generator stuck in one state would give only a
    // handful of different ones.
    EXPECT_GT(std::set<uint64_t>(zero.begin(), zero.end()).size(), 50u);
}

TEST_F(RandomSourceTest, UnseededDrawsComeFromTheSystem) {
    RandomSource::Seed(7);
    RandomSource::Unseed();
    EXPECT_FALSE(RandomSource::IsSeeded());
    std::vector<uint64_t> a, b;
    for (int i = 0; i < 8; ++i) a.push_back(RandomSource::NextUInt64());
    for (int i = 0; i < 8; ++i) b.push_back(RandomSource::NextUInt64());
    EXPECT_NE(a, b);
    RandomSource::Seed(7);
    std::vector<uint64_t> seeded;
    for (int i = 0; i < 8; ++i) seeded.push_back(RandomSource::NextUInt64());
    EXPECT_NE(seeded, a);
}

TEST_F(RandomSourceTest, RangeStaysInBoundsAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {
        {0, 1}, {0, 3}, {-3, 4}, {10, 17}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 5}};
    RandomSource::Seed(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = RandomSource::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The upper bound is exclusive, so {-3, 4} must show 4 - (-3) = 7 different values within
        // the 2000 draws.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
    }
    // The whole int range: bounds hold and both halves appear.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 4294967295, which does not fit in an int, so Range cannot
        // work it out in plain int arithmetic.
        int v = RandomSource::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
    // An empty or reversed range gives back min.
    EXPECT_EQ(RandomSource::Range(5, 5), 5);
    EXPECT_EQ(RandomSource::Range(5, 2), 5);
}

TEST_F(RandomSourceTest, Value01StaysInTheHalfOpenUnitRange) {
    for (bool seeded : {true, false}) {
        seeded ? RandomSource::Seed(3) : RandomSource::Unseed();
        float low = 1.f, high = 0.f;
        for (int i = 0; i < 20000; ++i) {
            float v = RandomSource::Value01();
            ASSERT_GE(v, 0.f);
            ASSERT_LT(v, 1.f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The chance that none of 20000 even draws falls below 0.01 is 0.99 to the power 20000, in
        // effect zero.
        EXPECT_LT(low, 0.01f);
        EXPECT_GT(high, 0.99f);
    }
}

TEST_F(RandomSourceTest, NextBytesGivesTheCountAsked) {
    EXPECT_TRUE(RandomSource::NextBytes(0).empty());
    for (bool seeded : {true, false}) {
        seeded ? RandomSource::Seed(9) : RandomSource::Unseed();
        // 7, 8 and 9 straddle a multiple of eight, where filling from 64-bit words would leave a
        // partial word.
        for (size_t n : {1u, 7u, 8u, 9u, 4096u}) {
            std::vector<uint8_t> bytes = RandomSource::NextBytes(n);
            ASSERT_EQ(bytes.size(), n);
            // Only 4096 gets here; the smaller counts cannot hold 200 different bytes.
            if (n >= 64) {
                EXPECT_GT(std::set<uint8_t>(bytes.begin(), bytes.end()).size(), 200u);
            }
        }
    }
}

}  // namespace
}  // namespace engine
