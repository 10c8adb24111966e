#pragma once

#include <cstdint>

namespace zubo::math3d {

// A small seeded generator: each step mixes the state's four bytes through a fixed table of
// primes. The same seed gives the same sequence on every machine.
class Random {
public:
    uint32_t state = 0;

    // The 256 entries that Next mixes with.
    static const uint32_t kMixTable[256];

    void SetSeed(uint32_t seed) { state = seed * 0x10001u; }
    void Next();
    // In [min, max) after one step; min when min equals max.
    uint32_t GetInt(uint32_t min, uint32_t max);
    // In [min, max] after one step: the state scaled by 2^-32 can round up to 1.
    float GetFloat(float min, float max);
};

}  // namespace zubo::math3d
