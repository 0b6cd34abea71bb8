// Which vector paths this build compiles: those of x86-64 with GCC or Clang,
// each function of a path compiled for its instructions and taken only where
// the processor has them (simdpaths()). On Windows GCC does not align the
// stack to the 32 and 64 bytes that its spills of AVX registers take for
// granted; the build has the assembler write those moves unaligned
// (CMakeLists.txt). In WebAssembly with its 128-bit vectors, the SSE2 path,
// through emscripten's header, whose intrinsics are one or a few of
// WebAssembly's vector instructions each: the module is built with them or
// without (the web page loads the one that the browser can run).
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define TINT_VECTORS 1
#define TINT_AVX 1
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#define TINT_VECTORS 1
#define TINT_AVX 0
#include <emmintrin.h>
#else
#define TINT_VECTORS 0
#define TINT_AVX 0
#endif

#define TINT_AVX2_TARGET __attribute__((target("avx2")))
#define TINT_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))
