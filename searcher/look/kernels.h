// The one primitive of the first look, per instruction set: the 64 offsets
// of a step from `at` loaded once (the low byte of each offset's word, and
// its high byte with bit 15 cleared: the PPU never stores it), and of them
// those whose word is a key, as a 64-bit mask (bit k: offset k). SSE2 takes
// 4 vectors of 16 offsets, AVX2 2 of 32, AVX-512 one of 64; WebAssembly's
// 128-bit vectors take SSE2's, through emscripten's header. A step reads
// the 65 bytes from `at` on.
//
// One loop over the steps (eachhit) serves the scan for a palette and the
// first look for a set of words. Each path's function that runs it is built
// for its instructions and flattened (TINT_FLATTEN): the loop, the
// primitive and what the caller asks of each step are compiled into it as
// one, whichever of them carries the path's target.
#pragma once

#include "look/simdtarget.h"

#include <cstddef>
#include <cstdint>

#define TINT_FLATTEN __attribute__((flatten))

inline constexpr std::ptrdiff_t kStepOffsets = 64;
inline constexpr std::uint8_t kColourHighBits = 0x7F;

#if TINT_VECTORS
struct Sse2 {
    struct Step {
        __m128i lows[4];
        __m128i highs[4];
    };
    static Step load(const std::uint8_t* at)
    {
        const __m128i colourbits = _mm_set1_epi8(static_cast<char>(kColourHighBits));
        Step step;
        for (int part = 0; part < 4; ++part) {
            step.lows[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
            step.highs[part] =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1 + 16 * part)), colourbits);
        }
        return step;
    }
    // The offsets whose word is `word` (bit 15 clear).
    static std::uint64_t offsetsof(const Step& step, std::uint16_t word)
    {
        const __m128i low = _mm_set1_epi8(static_cast<char>(word & 0xFF));
        const __m128i high = _mm_set1_epi8(static_cast<char>(word >> 8));
        std::uint64_t mask = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i both =
                _mm_and_si128(_mm_cmpeq_epi8(step.lows[part], low), _mm_cmpeq_epi8(step.highs[part], high));
            mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(both))} << (16 * part);
        }
        return mask;
    }
};
#endif

#if TINT_AVX
struct Avx2 {
    struct Step {
        __m256i lows[2];
        __m256i highs[2];
    };
    TINT_AVX2_TARGET static Step load(const std::uint8_t* at)
    {
        const __m256i colourbits = _mm256_set1_epi8(static_cast<char>(kColourHighBits));
        Step step;
        for (int part = 0; part < 2; ++part) {
            step.lows[part] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * part));
            step.highs[part] =
                _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1 + 32 * part)), colourbits);
        }
        return step;
    }
    TINT_AVX2_TARGET static std::uint64_t offsetsof(const Step& step, std::uint16_t word)
    {
        const __m256i low = _mm256_set1_epi8(static_cast<char>(word & 0xFF));
        const __m256i high = _mm256_set1_epi8(static_cast<char>(word >> 8));
        std::uint64_t mask = 0;
        for (int part = 0; part < 2; ++part) {
            const __m256i both =
                _mm256_and_si256(_mm256_cmpeq_epi8(step.lows[part], low), _mm256_cmpeq_epi8(step.highs[part], high));
            mask |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(both))} << (32 * part);
        }
        return mask;
    }
};

struct Avx512 {
    struct Step {
        __m512i lows;
        __m512i highs;
    };
    TINT_AVX512_TARGET static Step load(const std::uint8_t* at)
    {
        const __m512i colourbits = _mm512_set1_epi8(static_cast<char>(kColourHighBits));
        return {_mm512_loadu_si512(at), _mm512_and_si512(_mm512_loadu_si512(at + 1), colourbits)};
    }
    TINT_AVX512_TARGET static std::uint64_t offsetsof(const Step& step, std::uint16_t word)
    {
        return _mm512_cmpeq_epi8_mask(step.lows, _mm512_set1_epi8(static_cast<char>(word & 0xFF))) &
               _mm512_cmpeq_epi8_mask(step.highs, _mm512_set1_epi8(static_cast<char>(word >> 8)));
    }
};
#endif

// The steps from `at` while a whole one lies before `stop` and more() holds:
// of each, the offsets whose bits hitsof(step, at) sets, visited in order
// (visit(place)) until a visit returns false, which ends the look and
// returns false. `at` is left at the first offset of the steps not taken.
template <typename Isa, typename More, typename HitsOf, typename Visit>
bool eachhit(const std::uint8_t*& at, const std::uint8_t* stop, More&& more, HitsOf&& hitsof, Visit&& visit)
{
    for (; stop - at >= kStepOffsets && more(); at += kStepOffsets) {
        const typename Isa::Step step = Isa::load(at);
        for (std::uint64_t hits = hitsof(step, at); hits != 0; hits &= hits - 1) {
            if (!visit(at + __builtin_ctzll(hits))) {
                return false;
            }
        }
    }
    return true;
}
