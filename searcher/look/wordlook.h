// The first look of the searches for many colour words at once: every
// offset of a block of the ROM, for a word of a set (bit 15 ignored), each
// offset found visited, some very common words only counted.
#pragma once

#include "colour/palette.h"
#include "look/simdpaths.h"
#include "outcome.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

inline std::uint16_t wordat(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>((at[0] | at[1] << 8) & kColourBits);
}

// The set of words looked for, each known by its index: its place in the
// list it was made from. Up to kFillWords of them may be fill: words so
// common in ROMs (0x0000, 0x7FFF) that the vector paths count them 64
// offsets at a time and do not visit them; the plain path visits them too.
// The vector paths let through, of the other offsets, those that the sieves
// pass (AVX-512), or those that hold one of a few words compared at once
// (SSE2, AVX2), or else those that the plain test passes.
class WordLook {
public:
    static constexpr std::size_t kFillWords = 4;

    explicit WordLook(const std::vector<std::uint16_t>& words);
    // The fill: of the words that `eligible` allows (by index), the up to
    // kFillWords most often seen (`seen` of them at `positions` offsets),
    // each at a 64th of the offsets or more.
    void choosefill(const std::vector<std::uint32_t>& seen, std::size_t positions, const std::vector<bool>& eligible);

    bool holds(std::uint16_t word) const { return (held_[word >> 6] >> (word & 63) & 1) != 0; }
    // The index of a word of the set.
    std::size_t of(std::uint16_t word) const { return index_[word] - 1U; }
    bool isfill(std::size_t index) const { return fill_[index] != 0; }

    // Counts into `counts` (by index) each offset from `at` on, before
    // `stop`, whose word is in the set, and calls visit(offset) for each of
    // them but the fill, in order.
    template <typename Visit>
    void look(SimdPath path, const std::uint8_t* at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
              Visit& visit) const;

private:
    // A vector path: 64 offsets a step from `at` while a whole step lies
    // before `stop` and `places` has room for one; the offsets let through
    // put into `places`, the fill counted. `at` is left at the first offset
    // not looked at; returns the number of places put.
    std::size_t sift(SimdPath path, const std::uint8_t*& at, const std::uint8_t* stop,
                     std::vector<std::uint32_t>& counts, const std::uint8_t** places, std::size_t room) const;
    template <typename Isa, typename SetOf>
    std::size_t siftsteps(const std::uint8_t*& at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
                          const std::uint8_t** places, std::size_t room, SetOf&& setof) const;
    std::size_t siftsse2(const std::uint8_t*& at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
                         const std::uint8_t** places, std::size_t room) const;
    std::size_t siftavx2(const std::uint8_t*& at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
                         const std::uint8_t** places, std::size_t room) const;
    std::size_t siftavx512(const std::uint8_t*& at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
                           const std::uint8_t** places, std::size_t room) const;
    // The SSE2 and AVX2 paths where they compare no words at once: of the 64
    // offsets from `at`, the mask of those that hold fill, each fill word
    // counted.
    std::uint64_t fillstep(SimdPath path, const std::uint8_t* at, std::vector<std::uint32_t>& counts) const;
    std::uint64_t fillstepsse2(const std::uint8_t* at, std::vector<std::uint32_t>& counts) const;
    std::uint64_t fillstepavx2(const std::uint8_t* at, std::vector<std::uint32_t>& counts) const;
    // The sieves of the words that are no fill.
    void makesieves();

    static constexpr std::size_t kWords = std::size_t{1} << 15;
    static constexpr std::ptrdiff_t kStep = 64;
    static constexpr std::size_t kPlaces = 4096;

    std::vector<std::uint16_t> words_;
    // Of each word without bit 15: 0 when the set lacks it, else 1 + its index.
    std::vector<std::uint16_t> index_ = std::vector<std::uint16_t>(kWords, 0);
    std::vector<std::uint8_t> fill_; // of each word, 1 for fill
    std::vector<std::uint16_t> fillwords_;
    // The words that are no fill, where the SSE2 and AVX2 paths compare
    // them all at once (at most kComparedWords), else empty.
    static constexpr std::size_t kComparedWords = 16;
    std::vector<std::uint16_t> compared_;
    // A bit for each word of the set: the plain path's look, small enough to
    // stay in the processor's first cache.
    std::array<std::uint64_t, kWords / 64> held_{};
    // Of each word of the set but the fill, a bit in each of two sieves of
    // 8 tables of 128 bytes (wordlook.cpp).
    std::array<std::array<std::array<std::uint8_t, 128>, 8>, 2> sieves_{};
};

// How often the ROM's slices (lookatslices) hold each word of the set, by
// index, and at how many offsets they were looked at; a failure when a read
// fails. The ROM is left at its start.
struct SliceCounts {
    std::vector<std::uint32_t> seen;
    std::size_t positions = 0;
};
Outcome<SliceCounts> countslices(std::FILE* rom, std::int32_t size, const WordLook& look, std::size_t words);

template <typename Visit>
void WordLook::look(SimdPath path, const std::uint8_t* at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
                    Visit& visit) const
{
    // A word of the set at `place` counted, and visited unless it is fill.
    // The tables read through pointers held here, which the stores into
    // `counts` cannot alter: they are not read again at every offset.
    const std::uint64_t* const held = held_.data();
    const std::uint16_t* const indexes = index_.data();
    const std::uint8_t* const fill = fill_.data();
    std::uint32_t* const count = counts.data();
    const auto take = [&](const std::uint8_t* place) {
        const std::uint16_t word = wordat(place);
        if ((held[word >> 6] >> (word & 63) & 1) != 0) {
            const std::size_t index = indexes[word] - 1U;
            ++count[index];
            if (fill[index] == 0) {
                visit(place);
            }
        }
    };
    if (path == SimdPath::sse2 && compared_.empty() && !fillwords_.empty()) {
        // Too many words to compare at once: the fill told apart 64 offsets a
        // step, the others tested one by one.
        for (; stop - at >= kStep; at += kStep) {
            const std::uint64_t fill = fillstep(path, at, counts);
            if (fill == 0) {
                for (const std::uint8_t* place = at; place < at + kStep; ++place) {
                    take(place);
                }
                continue;
            }
            for (std::uint64_t rest = ~fill; rest != 0; rest &= rest - 1) {
                take(at + __builtin_ctzll(rest));
            }
        }
    } else if (path == SimdPath::avx512 || path == SimdPath::avx2 || (path == SimdPath::sse2 && !compared_.empty())) {
        // Until a step no longer fits (or, in a build without the path, at once).
        std::array<const std::uint8_t*, kPlaces> places;
        for (const std::uint8_t* before = nullptr; at != before;) {
            before = at;
            const std::size_t found = sift(path, at, stop, counts, places.data(), kPlaces);
            for (std::size_t k = 0; k < found; ++k) {
                take(places[k]);
            }
        }
    }
    for (; at < stop; ++at) {
        take(at);
    }
}
