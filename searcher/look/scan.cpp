#include "look/scan.h"

#include "look/kernels.h"
#include "look/romblocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Bit 7 of a high byte is bit 15 of its word: set on both sides of a
// comparison, it never counts.
constexpr std::uint8_t kBit15 = 0x80;

// The first key comes from the ROM's slices (lookatslices). A key that
// stands at more than one offset in 256 of a block (as often as one
// byte of random data, 128 times as often as a word) is chosen again from the
// block's last 64 KiB.
constexpr std::size_t kCrowded = 256;
constexpr std::size_t kRecount = std::size_t{1} << 16;

constexpr std::int32_t kPercent = 100;
constexpr std::int32_t kMarkStep = 5;
constexpr std::int32_t kInnerMarks = 19;

// The progress bar gets a mark at every 5 % of the ROM (in whole hundredths,
// so a ROM under 100 bytes gets none of these) and one at its last window.
// Returned as the offsets of the windows that the marks precede, ascending.
std::vector<std::int32_t> markoffsets(std::int32_t size)
{
    std::vector<std::int32_t> marks;
    const std::int32_t hundredth = size / kPercent;
    if (hundredth > 0) {
        for (std::int32_t k = 1; k <= kInnerMarks; ++k) {
            marks.push_back(hundredth * kMarkStep * k - 1);
        }
    }
    if (size > 0) {
        marks.push_back(size - 1);
    }
    return marks;
}

} // namespace

KeyCounter::KeyCounter(const PaletteWords& palette) : palette_(palette)
{
    for (std::size_t i = kColours; i-- > 1;) {
        slots_[palette[i].colour().value] = static_cast<std::uint8_t>(i + 1);
    }
}

void KeyCounter::add(const std::uint8_t* bytes, std::size_t length)
{
    const auto slot = [this, bytes](std::size_t k) {
        return slots_[static_cast<std::size_t>(bytes[k] | (bytes[k + 1] & 0x7F) << 8)];
    };
    std::size_t k = 0;
    for (; k + kSets < length; k += kSets) {
        for (std::size_t set = 0; set < kSets; ++set) {
            ++counts_[set][slot(k + set)];
        }
    }
    for (; k + 1 < length; ++k) {
        ++counts_[0][slot(k)];
    }
}

KeyCounts KeyCounter::counts() const
{
    KeyCounts counts{};
    for (std::size_t i = 1; i < kColours; ++i) {
        const std::size_t slot = slots_[palette_[i].colour().value];
        for (const auto& set : counts_) {
            counts[i] += set[slot];
        }
    }
    return counts;
}

int keycolour(const KeyCounts& counts, const PaletteWords& palette)
{
    // Fewer places first; on a tie (a sample that holds none of them) a word
    // of fill last, as ROMs hold long runs of it.
    const auto rank = [&](int colour) {
        const ColourWord word = palette[static_cast<std::size_t>(colour)].colour();
        return std::pair{counts[static_cast<std::size_t>(colour)], word.value == 0x0000 || word.value == kColourBits};
    };
    int key = 1;
    for (int i = 2; i < int{kColours}; ++i) {
        if (rank(i) < rank(key)) {
            key = i;
        }
    }
    return key;
}

namespace {

// The palette's bytes as the windows are compared with them: colour i's low
// byte at 2i, its high byte with bit 15 set at 2i + 1.
using WindowBytes = std::array<std::uint8_t, 2 * kColours>;

WindowBytes windowbytes(const PaletteWords& palette)
{
    WindowBytes bytes{};
    for (std::size_t i = 0; i < kColours; ++i) {
        bytes[2 * i] = palette[i].low();
        bytes[2 * i + 1] = palette[i].high() | kBit15;
    }
    return bytes;
}

// Colour 0 only moves the reading on.
bool windowmatches(const std::uint8_t* window, const WindowBytes& palette)
{
    for (std::size_t k = 2; k < palette.size(); k += 2) {
        if (window[k] != palette[k] || (window[k + 1] | kBit15) != palette[k + 1]) {
            return false;
        }
    }
    return true;
}

// The first look: each window from `first` to before `last` whose key colour
// holds the key word, low byte `low` and high byte `high` with bit 15 set as
// the comparison sets it, is handed to visit(window), which stops the search
// by returning false. The vector paths leave the windows after their last
// whole step to the plain loop; every path finds the same windows in the
// same order.
template <typename Visit>
bool plaincandidates(const std::uint8_t* first, const std::uint8_t* last, std::size_t keyoffset, std::uint8_t low,
                     std::uint8_t high, Visit& visit)
{
    // The places of the low byte, as the standard library finds them, each
    // then tested for the high one.
    const std::uint8_t* key = first + keyoffset;
    const std::uint8_t* const end = last + keyoffset;
    while (key < end) {
        const auto* found =
            static_cast<const std::uint8_t*>(std::memchr(key, low, static_cast<std::size_t>(end - key)));
        if (found == nullptr) {
            break;
        }
        if ((found[1] | kBit15) == high && !visit(found - keyoffset)) {
            return false;
        }
        key = found + 1;
    }
    return true;
}

// The vector paths: the windows 64 a step, those whose key colour holds the
// key word (bit 15 cleared) found by the step's primitive (look/kernels.h);
// the windows after the last whole step to the plain loop.
template <typename Isa, typename Visit>
bool vectorcandidates(const std::uint8_t* first, const std::uint8_t* last, std::size_t keyoffset, std::uint8_t low,
                      std::uint8_t high, Visit& visit)
{
    const auto word = static_cast<std::uint16_t>(low | (high & kColourHighBits) << 8);
    const std::uint8_t* key = first + keyoffset;
    if (!eachhit<Isa>(
            key, last + keyoffset, [] { return true; },
            [word](const typename Isa::Step& step, const std::uint8_t*) { return Isa::offsetsof(step, word); },
            [&](const std::uint8_t* place) { return visit(place - keyoffset); })) {
        return false;
    }
    return plaincandidates(key - keyoffset, last, keyoffset, low, high, visit);
}

#if TINT_VECTORS
template <typename Visit>
TINT_FLATTEN bool sse2candidates(const std::uint8_t* first, const std::uint8_t* last, std::size_t keyoffset,
                                 std::uint8_t low, std::uint8_t high, Visit& visit)
{
    return vectorcandidates<Sse2>(first, last, keyoffset, low, high, visit);
}
#endif

#if TINT_AVX
template <typename Visit>
TINT_AVX2_TARGET TINT_FLATTEN bool avx2candidates(const std::uint8_t* first, const std::uint8_t* last,
                                                  std::size_t keyoffset, std::uint8_t low, std::uint8_t high,
                                                  Visit& visit)
{
    return vectorcandidates<Avx2>(first, last, keyoffset, low, high, visit);
}

template <typename Visit>
TINT_AVX512_TARGET TINT_FLATTEN bool avx512candidates(const std::uint8_t* first, const std::uint8_t* last,
                                                      std::size_t keyoffset, std::uint8_t low, std::uint8_t high,
                                                      Visit& visit)
{
    return vectorcandidates<Avx512>(first, last, keyoffset, low, high, visit);
}
#endif

template <typename Visit>
bool eachcandidate(SimdPath path, const std::uint8_t* first, const std::uint8_t* last, std::size_t keyoffset,
                   std::uint8_t low, std::uint8_t high, Visit& visit)
{
    switch (path) {
#if TINT_AVX
    case SimdPath::avx512:
        return avx512candidates(first, last, keyoffset, low, high, visit);
    case SimdPath::avx2:
        return avx2candidates(first, last, keyoffset, low, high, visit);
#endif
#if TINT_VECTORS
    case SimdPath::sse2:
        return sse2candidates(first, last, keyoffset, low, high, visit);
#endif
    default:
        break;
    }
    return plaincandidates(first, last, keyoffset, low, high, visit);
}

} // namespace

Outcome<Done, ScanProblem> scanrom(std::FILE* rom, std::int32_t size, const PaletteWords& palette,
                                   const std::function<bool()>& progress,
                                   const std::function<bool(std::int32_t)>& found, std::size_t block, SimdPath path)
{
    // The first key from the slices.
    KeyCounter sample(palette);
    if (!lookatslices(rom, size, [&sample](const std::uint8_t* bytes, std::size_t length) {
             sample.add(bytes, length);
         }).ok()) {
        return {ScanProblem::unreadable, {}};
    }
    int key = keycolour(sample.counts(), palette);
    const WindowBytes compared = windowbytes(palette);
    const std::vector<std::int32_t> marks = markoffsets(size);
    std::size_t nextmark = 0;
    // A small ROM needs no larger buffer than itself.
    RomBlocks bytes(rom, std::min(block, static_cast<std::size_t>(size) + 1));

    std::int32_t p = 0;
    while (p < size) {
        if (!bytes.advance(p).ok()) {
            return {ScanProblem::unreadable, {}};
        }
        const std::size_t keyoffset = 2 * static_cast<std::size_t>(key);
        const std::int32_t first = p;
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(size, bytes.endofwholewindows()));
        std::size_t hits = 0;
        auto visit = [&](const std::uint8_t* window) {
            ++hits;
            return !windowmatches(window, compared) || found(bytes.offset(window));
        };
        while (p < end) {
            if (nextmark < marks.size() && marks[nextmark] == p) {
                if (!progress()) {
                    return {ScanProblem::stopped, {}};
                }
                ++nextmark;
            }
            // Windows before the next mark.
            const std::int32_t stop = nextmark < marks.size() ? std::min(end, marks[nextmark]) : end;
            if (!eachcandidate(path, bytes.at(p), bytes.at(stop), keyoffset, compared[keyoffset],
                               compared[keyoffset + 1], visit)) {
                return {ScanProblem::stopped, {}};
            }
            p = stop;
        }
        // A key that turned out frequent here is chosen again from the end
        // of this block.
        const auto scanned = static_cast<std::size_t>(end - first);
        if (hits > scanned / kCrowded) {
            const std::size_t counted = std::min(scanned, kRecount);
            KeyCounter counter(palette);
            counter.add(bytes.at(end) - counted, counted);
            key = keycolour(counter.counts(), palette);
        }
    }
    return {ScanProblem::none, {}};
}
