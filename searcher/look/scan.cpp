#include "look/scan.h"

#include "look/romblocks.h"
#include "look/simdtarget.h"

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
// by returning false. The vector paths leave the windows before their first
// aligned step and after their last one to the plain loop; every path finds
// the same windows in the same order.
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

// The vector paths take 64 offsets a step (16 bytes at a time with SSE2, 32
// with AVX2, all 64 with AVX-512), the key's low bytes from a 64-byte aligned place on: a mask of the offsets that hold
// the low byte, and one of those that hold the high byte (bit 15 set on both sides). Window k of the step is a
// candidate when its low byte is k's and its high byte k + 1's; the high byte of the step's last window is the first of
// the next 64.
constexpr std::ptrdiff_t kStep = 64;

template <typename Visit>
bool visitcandidates(const std::uint8_t* window, std::uint64_t lows, std::uint64_t highs, bool nexthigh, Visit& visit)
{
    for (std::uint64_t hits = lows & (highs >> 1 | std::uint64_t{nexthigh} << (kStep - 1)); hits != 0;
         hits &= hits - 1) {
        if (!visit(window + __builtin_ctzll(hits))) {
            return false;
        }
    }
    return true;
}

#if TINT_VECTORS
// The first window whose key lies at a 64-byte aligned place, but not past `last`.
const std::uint8_t* firstaligned(const std::uint8_t* first, const std::uint8_t* last, std::size_t keyoffset)
{
    const auto key = reinterpret_cast<std::uintptr_t>(first + keyoffset);
    const auto ahead = static_cast<std::ptrdiff_t>((kStep - key % kStep) % kStep);
    return last - first > ahead ? first + ahead : last;
}

template <typename Visit>
bool sse2candidates(const std::uint8_t* first, const std::uint8_t* last, std::size_t keyoffset, std::uint8_t low,
                    std::uint8_t high, Visit& visit)
{
    const __m128i lowbyte = _mm_set1_epi8(static_cast<char>(low));
    const __m128i highbyte = _mm_set1_epi8(static_cast<char>(high));
    const __m128i bit15 = _mm_set1_epi8(static_cast<char>(kBit15));
    const std::uint8_t* window = firstaligned(first, last, keyoffset);
    if (!plaincandidates(first, window, keyoffset, low, high, visit)) {
        return false;
    }
    for (; last - window >= kStep; window += kStep) {
        const std::uint8_t* key = window + keyoffset;
        std::uint64_t lows = 0;
        std::uint64_t highs = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(key + 16 * part));
            lows |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lowbyte)))}
                    << (16 * part);
            highs |= std::uint64_t{static_cast<std::uint16_t>(
                         _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, bit15), highbyte)))}
                     << (16 * part);
        }
        if (!visitcandidates(window, lows, highs, (key[kStep] | kBit15) == high, visit)) {
            return false;
        }
    }
    return plaincandidates(window, last, keyoffset, low, high, visit);
}
#endif

#if TINT_AVX
template <typename Visit>
TINT_AVX2_TARGET bool avx2candidates(const std::uint8_t* first, const std::uint8_t* last, std::size_t keyoffset,
                                     std::uint8_t low, std::uint8_t high, Visit& visit)
{
    const __m256i lowbyte = _mm256_set1_epi8(static_cast<char>(low));
    const __m256i highbyte = _mm256_set1_epi8(static_cast<char>(high));
    const __m256i bit15 = _mm256_set1_epi8(static_cast<char>(kBit15));
    const std::uint8_t* window = firstaligned(first, last, keyoffset);
    if (!plaincandidates(first, window, keyoffset, low, high, visit)) {
        return false;
    }
    for (; last - window >= kStep; window += kStep) {
        const std::uint8_t* key = window + keyoffset;
        const __m256i front = _mm256_load_si256(reinterpret_cast<const __m256i*>(key));
        const __m256i back = _mm256_load_si256(reinterpret_cast<const __m256i*>(key + 32));
        const auto lowsfront = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(front, lowbyte)));
        const auto lowsback = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(back, lowbyte)));
        const auto highsfront = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(front, bit15), highbyte)));
        const auto highsback =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(back, bit15), highbyte)));
        const std::uint64_t lows = lowsfront | std::uint64_t{lowsback} << 32;
        const std::uint64_t highs = highsfront | std::uint64_t{highsback} << 32;
        if (!visitcandidates(window, lows, highs, (key[kStep] | kBit15) == high, visit)) {
            return false;
        }
    }
    return plaincandidates(window, last, keyoffset, low, high, visit);
}

template <typename Visit>
TINT_AVX512_TARGET bool avx512candidates(const std::uint8_t* first, const std::uint8_t* last, std::size_t keyoffset,
                                         std::uint8_t low, std::uint8_t high, Visit& visit)
{
    const __m512i lowbyte = _mm512_set1_epi8(static_cast<char>(low));
    const __m512i highbyte = _mm512_set1_epi8(static_cast<char>(high));
    const __m512i bit15 = _mm512_set1_epi8(static_cast<char>(kBit15));
    const std::uint8_t* window = firstaligned(first, last, keyoffset);
    if (!plaincandidates(first, window, keyoffset, low, high, visit)) {
        return false;
    }
    for (; last - window >= kStep; window += kStep) {
        const std::uint8_t* key = window + keyoffset;
        const __m512i bytes = _mm512_load_si512(key);
        const std::uint64_t lows = _mm512_cmpeq_epi8_mask(bytes, lowbyte);
        const std::uint64_t highs = _mm512_cmpeq_epi8_mask(_mm512_or_si512(bytes, bit15), highbyte);
        if (!visitcandidates(window, lows, highs, (key[kStep] | kBit15) == high, visit)) {
            return false;
        }
    }
    return plaincandidates(window, last, keyoffset, low, high, visit);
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
