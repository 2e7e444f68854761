/*
 * Produces random integers, floats and bytes from one process-wide state guarded by a mutex.
 * Unseeded draws go through FillLocked, which asks the kernel and, once that fails, stays with a
 * generator; after Seed the draws come from the generator alone. Range and Value01 are built on
 * NextUInt32, so they follow the same switch. The mutex covers one draw at a time, so a repeatable
 * run also needs its threads to draw in a fixed order.
 */
#include "engine/services/RandomSource.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include "engine/core/Log.h"

namespace engine {

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

namespace {

// k must lie in 1 to 63, since shifting a 64-bit value by 64 is undefined; the calls here use 7
// and 45.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

struct Xoshiro256 {
    uint64_t s[4] = {};

    // The state must not be all zero, or Next would return 0 for ever. SplitMix64 maps different
    // states to different outputs, so at most one of the four words can be 0.
    void Seed(uint64_t seed) {
        for (uint64_t& word : s) word = SplitMix64(seed);
    }
    uint64_t Next() {
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

struct RandomState {
    std::mutex mutex;
    bool seeded = false;
    bool kernelFailed = false;  // getrandom unusable: the generator stands in, seeded once
    Xoshiro256 generator;
};

RandomState& State() {
    static RandomState state;
    return state;
}

// Fills from the kernel; getrandom may return short reads for large requests or be interrupted.
bool KernelRandom(uint8_t* out, size_t count) {
    while (count > 0) {
        ssize_t n = getrandom(out, count, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

void FillLocked(RandomState& s, uint8_t* out, size_t count) {
    if (!s.seeded && !s.kernelFailed) {
        if (KernelRandom(out, count)) return;
        // getrandom missing (a very old kernel or a filtered syscall): keep going on a generator
        // seeded from the standard library's device rather than stop the game.
        Log::Error(std::string("RandomSource: getrandom failed: ") + std::strerror(errno) +
                   "; using a generator seeded from std::random_device");
        std::random_device device;
        s.generator.Seed((uint64_t{device()} << 32) | device());
        s.kernelFailed = true;
    }
    // A request of 10 bytes uses two words, 8 bytes of the first and 2 of the second, and drops
    // the rest. After a kernel failure this overwrites whatever getrandom had filled, since
    // KernelRandom moved its own copy of the pointer.
    while (count > 0) {
        uint64_t word = s.generator.Next();
        size_t n = count < sizeof word ? count : sizeof word;
        std::memcpy(out, &word, n);
        out += n;
        count -= n;
    }
}

template <class T>
T Draw() {
    RandomState& s = State();
    std::lock_guard lock(s.mutex);
    // Takes the high bits: a shift of 32 for uint32_t and of 0 for uint64_t.
    if (s.seeded) return static_cast<T>(s.generator.Next() >> (64 - 8 * sizeof(T)));
    T value;
    FillLocked(s, reinterpret_cast<uint8_t*>(&value), sizeof value);
    return value;
}

}  // namespace

void RandomSource::Seed(uint64_t seed) {
    RandomState& s = State();
    std::lock_guard lock(s.mutex);
    s.generator.Seed(seed);
    s.seeded = true;
}

void RandomSource::Unseed() {
    std::lock_guard lock(State().mutex);
    State().seeded = false;
}

bool RandomSource::IsSeeded() {
    std::lock_guard lock(State().mutex);
    return State().seeded;
}

uint32_t RandomSource::NextUInt32() {
    return Draw<uint32_t>();
}

uint64_t RandomSource::NextUInt64() {
    return Draw<uint64_t>();
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span =
        static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);  // 1 .. 2^32 - 1
    // Rejection sampling: draws in the incomplete top slice of the 2^32 range are retried.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For a span of 10, 2^32 % 10 is 6, so the limit is 4294967290 and the six draws from there up
    // are repeated.
    uint64_t draw;
    do draw = NextUInt32();
    while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float RandomSource::Value01() {
    // Keeps 24 bits, the precision of a float, so the largest result is 16777215 / 16777216;
    // converting all 32 bits could round up to 1.
    return static_cast<float>(NextUInt32() >> 8) * (1.f / 16777216.f);
}

std::vector<uint8_t> RandomSource::NextBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    Fill(bytes.data(), count);
    return bytes;
}

void RandomSource::Fill(void* buffer, size_t count) {
    RandomState& s = State();
    std::lock_guard lock(s.mutex);
    FillLocked(s, static_cast<uint8_t*>(buffer), count);
}

}  // namespace engine
