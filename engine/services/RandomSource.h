#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The process-wide random source. By default every draw comes from the kernel's cryptographic
// generator (getrandom). Seed switches the whole process to a deterministic generator
// (xoshiro256**, its state filled by splitmix64 from the seed) so a --seed run repeats exactly;
// Unseed goes back to getrandom. Safe to call from any thread.
class RandomSource {
public:
    static void Seed(uint64_t seed);
    static void Unseed();
    static bool IsSeeded();

    static uint32_t NextUInt32();
    static uint64_t NextUInt64();
    // Uniform in [min, maxExclusive), without modulo bias; min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform in [0, 1), in steps of 2^-24 (every value exactly representable as a float).
    static float Value01();
    static std::vector<uint8_t> NextBytes(size_t count);
    static void Fill(void* buffer, size_t count);
};

// One step of splitmix64: advances `state` and returns the next value of its sequence (the
// seeding of the deterministic generator, and a small private generator where one is needed).
uint64_t SplitMix64(uint64_t& state);

}  // namespace engine
