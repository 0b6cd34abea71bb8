// The first look of the searches for many colour words at once: every
// offset of a block of the ROM, for a word of a set (bit 15 ignored), each
// offset found visited, some very common words only counted.
#pragma once

#include "palette.h"
#include "simdpaths.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::uint16_t wordat(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>((at[0] | at[1] << 8) & kColourBits);
}

// The set of words looked for, each known by its index: its place in the
// list it was made from. Up to kFillWords of them may be fill: words so
// common in ROMs (0x0000, 0x7FFF) that the AVX-512 path counts them 64
// offsets at a time and does not visit them; the plain path visits them too.
class WordLook {
public:
    static constexpr std::size_t kFillWords = 4;

    explicit WordLook(const std::vector<std::uint16_t>& words);
    // The indices of the fill, the most common first; at most kFillWords.
    void choosefill(const std::vector<std::size_t>& fill);

    bool holds(std::uint16_t word) const { return (held_[word >> 6] >> (word & 63) & 1) != 0; }
    // The index of a word of the set.
    std::size_t of(std::uint16_t word) const { return index_[word] - 1U; }
    bool isfill(std::size_t index) const { return fill_[index]; }

    // Calls visit(offset) for each offset from `at` on, before `stop`, whose
    // word is in the set, in order, but for the fill where the path counts
    // it into `counts` (by index) itself.
    template <typename Visit>
    void look(SimdPath path, const std::uint8_t* at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
              Visit& visit) const;

private:
    // The AVX-512 path: 64 offsets a step from `at` while a whole step lies
    // before `stop` and `places` has room for one; the offsets that the
    // sieves let through put into `places`, the fill counted. `at` is left
    // at the first offset not looked at; returns the number of places put.
    std::size_t sift(const std::uint8_t*& at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
                     const std::uint8_t** places, std::size_t room) const;
    // The sieves of the words that are no fill.
    void makesieves();

    static constexpr std::size_t kWords = std::size_t{1} << 15;
    static constexpr std::ptrdiff_t kStep = 64;
    static constexpr std::size_t kPlaces = 4096;

    std::vector<std::uint16_t> words_;
    // Of each word without bit 15: 0 when the set lacks it, else 1 + its index.
    std::vector<std::uint16_t> index_ = std::vector<std::uint16_t>(kWords, 0);
    std::vector<bool> fill_;
    std::vector<std::uint16_t> fillwords_;
    // A bit for each word of the set: the plain path's look, small enough to
    // stay in the processor's first cache.
    std::array<std::uint64_t, kWords / 64> held_{};
    // Of each word of the set but the fill, a bit in each of two sieves of
    // 8 tables of 128 bytes (wordlook.cpp).
    std::array<std::array<std::array<std::uint8_t, 128>, 8>, 2> sieves_{};
};

template <typename Visit>
void WordLook::look(SimdPath path, const std::uint8_t* at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
                    Visit& visit) const
{
    if (path == SimdPath::avx512) {
        // Until a step no longer fits (or, in a build without the path, at once).
        std::array<const std::uint8_t*, kPlaces> places;
        for (const std::uint8_t* before = nullptr; at != before;) {
            before = at;
            const std::size_t found = sift(at, stop, counts, places.data(), kPlaces);
            for (std::size_t k = 0; k < found; ++k) {
                if (holds(wordat(places[k]))) {
                    visit(places[k]);
                }
            }
        }
    }
    for (; at < stop; ++at) {
        if (holds(wordat(at))) {
            visit(at);
        }
    }
}
