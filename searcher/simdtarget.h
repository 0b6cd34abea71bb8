// Which vector paths this build compiles: those of x86-64 with GCC or Clang,
// each function of a path compiled for its instructions and taken only where
// the processor has them (simdpaths()). Not on Windows, whose GCC does not
// align the stack to the 32 and 64 bytes that its spills of AVX registers
// take for granted; there the build keeps to SSE2.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define TINT_VECTORS 1
#include <immintrin.h>
#else
#define TINT_VECTORS 0
#endif

#if TINT_VECTORS && !defined(_WIN32)
#define TINT_AVX 1
#else
#define TINT_AVX 0
#endif

#define TINT_AVX2_TARGET __attribute__((target("avx2")))
#define TINT_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))
