// The ways kestrel's searches take their first look at every offset of a
// ROM, each with the same results: a plain loop (any processor); SSE2, the
// baseline of x86-64, so every 64-bit Windows and Linux user has it; AVX2;
// AVX-512 (with its byte permutes, VBMI). The vector paths are built for
// x86-64 and taken where the processor has them; TINT_SIMD in the
// environment names the one to take, for benchmarks and bug reports.
#pragma once

#include "outcome.h"

#include <string>
#include <vector>

enum class SimdPath {
    plain,
    sse2,
    avx2,
    avx512,
};

// The paths that this build has on this processor, plain first, the fastest
// last.
std::vector<SimdPath> simdpaths();

// "plain", "sse2", "avx2", "avx512".
const char* simdname(SimdPath path);

// "plain, sse2, avx2 and avx512": the paths this build has here.
std::string simdnames();

// The path that TINT_SIMD names, or where it is not set the fastest; a
// failure, with the name in `value` unset, for a name that is no path here.
struct SimdChoice {
    SimdPath path = SimdPath::plain;
    std::string asked; // what TINT_SIMD says, where it says anything
};
Outcome<SimdChoice> chosensimdpath();
