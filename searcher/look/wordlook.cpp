#include "look/wordlook.h"

#include "look/kernels.h"
#include "look/romblocks.h"

#include <algorithm>

namespace {

// A set of colour words as a bit in one of 8 tables of 128 bytes, each word
// by 13 of its 15 bits: 3 choose its table, 7 its byte and 3 its bit, each
// read from the low byte or the high byte (bit 15 cleared) of the word.
struct Sieve {
    struct Bits {
        bool fromhigh; // of the high byte, else of the low
        int shift;     // the lowest
    };
    Bits table;
    Bits byte;
    Bits bit;

    static constexpr unsigned part(std::uint16_t word, Bits bits, unsigned mask)
    {
        return (bits.fromhigh ? word >> 8 : word & 0xFFU) >> bits.shift & mask;
    }
    void add(std::array<std::array<std::uint8_t, 128>, 8>& tables, std::uint16_t word) const
    {
        tables[part(word, table, 7)][part(word, byte, 0x7F)] |= static_cast<std::uint8_t>(1U << part(word, bit, 7));
    }
};

// The two sieves: one by the high byte's bits 0-2, the low byte's 0-6 and the
// high byte's 3-5; the other by the low byte's bits 5-7, the high byte's 0-6
// and the low byte's 0-2. A word that both let through is tested itself.
constexpr Sieve kSieves[] = {{{true, 0}, {false, 0}, {true, 3}}, {{false, 5}, {true, 0}, {false, 0}}};

#if TINT_AVX
constexpr std::ptrdiff_t kStep = 64;
constexpr std::size_t kTables = 8;

// A sieve's tables in vector registers, each of two halves.
struct SieveVectors {
    __m512i tables[kTables][2];
};

TINT_AVX512_TARGET SieveVectors sievevectors(const std::array<std::array<std::uint8_t, 128>, 8>& tables)
{
    SieveVectors vectors;
    for (std::size_t t = 0; t < kTables; ++t) {
        vectors.tables[t][0] = _mm512_loadu_si512(tables[t].data());
        vectors.tables[t][1] = _mm512_loadu_si512(tables[t].data() + kStep);
    }
    return vectors;
}

// Of 64 words, those that the sieve lets through: `byte` the bytes whose low
// 7 bits index a table, `table` those whose bits 0-2 choose it and `bit`
// those whose bits 0-2 (higher ones cleared) choose the bit.
TINT_AVX512_TARGET __mmask64 sieved(const SieveVectors& sieve, __m512i byte, __m512i table, __m512i bit)
{
    __m512i pairs[kTables / 2];
    const __mmask64 odd = _mm512_test_epi8_mask(table, _mm512_set1_epi8(1));
    for (std::size_t t = 0; t < kTables; t += 2) {
        pairs[t / 2] =
            _mm512_mask_blend_epi8(odd, _mm512_permutex2var_epi8(sieve.tables[t][0], byte, sieve.tables[t][1]),
                                   _mm512_permutex2var_epi8(sieve.tables[t + 1][0], byte, sieve.tables[t + 1][1]));
    }
    const __mmask64 second = _mm512_test_epi8_mask(table, _mm512_set1_epi8(2));
    const __m512i front = _mm512_mask_blend_epi8(second, pairs[0], pairs[1]);
    const __m512i back = _mm512_mask_blend_epi8(second, pairs[2], pairs[3]);
    const __m512i bytes = _mm512_mask_blend_epi8(_mm512_test_epi8_mask(table, _mm512_set1_epi8(4)), front, back);
    // Bytes 0-7 of each 16 hold 1 << their place: the shuffle's table.
    constexpr long long kBitOfPlace = 0x8040201008040201;
    const __m512i bits = _mm512_set_epi64(0, kBitOfPlace, 0, kBitOfPlace, 0, kBitOfPlace, 0, kBitOfPlace);
    return _mm512_test_epi8_mask(bytes, _mm512_shuffle_epi8(bits, bit));
}
#endif

} // namespace

WordLook::WordLook(const std::vector<std::uint16_t>& words) : words_(words), fill_(words.size(), 0)
{
    for (std::size_t w = 0; w < words.size(); ++w) {
        index_[words[w]] = static_cast<std::uint16_t>(w + 1);
        held_[words[w] >> 6] |= std::uint64_t{1} << (words[w] & 63);
    }
    makesieves();
}

void WordLook::choosefill(const std::vector<std::uint32_t>& seen, std::size_t positions,
                          const std::vector<bool>& eligible)
{
    // A word at a 64th of the offsets or more; of a ROM too small for that
    // to tell, any seen at all.
    constexpr std::size_t kFillShare = 64;
    std::vector<std::size_t> order;
    for (std::size_t w = 0; w < words_.size(); ++w) {
        if (eligible[w] && std::max<std::size_t>(seen[w], 1) * kFillShare >= positions) {
            order.push_back(w);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&seen](std::size_t a, std::size_t b) { return seen[a] > seen[b]; });
    fill_.assign(words_.size(), 0);
    fillwords_.clear();
    for (std::size_t k = 0; k < order.size() && k < kFillWords; ++k) {
        fill_[order[k]] = 1;
        fillwords_.push_back(words_[order[k]]);
    }
    makesieves();
}

Outcome<SliceCounts> countslices(std::FILE* rom, std::int32_t size, const WordLook& look, std::size_t words)
{
    SliceCounts counts;
    counts.seen.assign(words, 0);
    const Outcome<Done> read = lookatslices(rom, size, [&](const std::uint8_t* bytes, std::size_t length) {
        for (std::size_t p = 0; p + 1 < length; ++p) {
            const std::uint16_t word = wordat(bytes + p);
            if (look.holds(word)) {
                ++counts.seen[look.of(word)];
            }
        }
        counts.positions += length - 1;
    });
    return {read.problem, counts};
}

void WordLook::makesieves()
{
    compared_.clear();
    for (std::size_t w = 0; w < words_.size(); ++w) {
        if (fill_[w] == 0) {
            compared_.push_back(words_[w]);
        }
    }
    if (compared_.size() > kComparedWords) {
        compared_.clear();
    }
    sieves_ = {};
    for (std::size_t s = 0; s < sieves_.size(); ++s) {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            if (fill_[w] == 0) {
                kSieves[s].add(sieves_[s], words_[w]);
            }
        }
    }
}

// Without vectors (a WebAssembly module built without them) no path but the
// plain one, which neither sifts nor steps.
std::size_t WordLook::sift(SimdPath path, [[maybe_unused]] const std::uint8_t*& at,
                           [[maybe_unused]] const std::uint8_t* stop,
                           [[maybe_unused]] std::vector<std::uint32_t>& counts,
                           [[maybe_unused]] const std::uint8_t** places, [[maybe_unused]] std::size_t room) const
{
    switch (path) {
#if TINT_AVX
    case SimdPath::avx512:
        return siftavx512(at, stop, counts, places, room);
    case SimdPath::avx2:
        return siftavx2(at, stop, counts, places, room);
#endif
#if TINT_VECTORS
    case SimdPath::sse2:
        return siftsse2(at, stop, counts, places, room);
#endif
    default:
        break;
    }
    return 0;
}

std::uint64_t WordLook::fillstep(SimdPath path, [[maybe_unused]] const std::uint8_t* at,
                                 [[maybe_unused]] std::vector<std::uint32_t>& counts) const
{
    switch (path) {
#if TINT_AVX
    case SimdPath::avx2:
        return fillstepavx2(at, counts);
#endif
#if TINT_VECTORS
    case SimdPath::sse2:
        return fillstepsse2(at, counts);
#endif
    default:
        break;
    }
    return 0;
}

namespace {

// Of a step, the offsets that hold fill, each fill word counted.
template <typename Isa>
std::uint64_t countfill(const typename Isa::Step& step, const WordLook& look,
                        const std::vector<std::uint16_t>& fillwords, std::vector<std::uint32_t>& counts)
{
    std::uint64_t fill = 0;
    for (const std::uint16_t word : fillwords) {
        const std::uint64_t offsets = Isa::offsetsof(step, word);
        counts[look.of(word)] += static_cast<std::uint32_t>(__builtin_popcountll(offsets));
        fill |= offsets;
    }
    return fill;
}

// Of a step, the offsets that hold one of the words compared at once.
template <typename Isa>
std::uint64_t comparedhits(const typename Isa::Step& step, const std::vector<std::uint16_t>& compared)
{
    std::uint64_t hits = 0;
    for (const std::uint16_t word : compared) {
        hits |= Isa::offsetsof(step, word);
    }
    return hits;
}

} // namespace

// A vector path's sift: the steps while `places` has room for one, of each
// the fill counted and the offsets that setof(step, at, fill) lets through put.
template <typename Isa, typename SetOf>
std::size_t WordLook::siftsteps(const std::uint8_t*& at, const std::uint8_t* stop, std::vector<std::uint32_t>& counts,
                                const std::uint8_t** places, std::size_t room, SetOf&& setof) const
{
    std::size_t found = 0;
    eachhit<Isa>(
        at, stop, [&] { return room - found >= std::size_t{kStep}; },
        [&](const typename Isa::Step& step, const std::uint8_t* from) {
            return setof(step, from, countfill<Isa>(step, *this, fillwords_, counts));
        },
        [&](const std::uint8_t* place) {
            places[found++] = place;
            return true;
        });
    return found;
}

#if TINT_VECTORS
TINT_FLATTEN std::uint64_t WordLook::fillstepsse2(const std::uint8_t* at, std::vector<std::uint32_t>& counts) const
{
    return countfill<Sse2>(Sse2::load(at), *this, fillwords_, counts);
}

TINT_FLATTEN std::size_t WordLook::siftsse2(const std::uint8_t*& at, const std::uint8_t* stop,
                                            std::vector<std::uint32_t>& counts, const std::uint8_t** places,
                                            std::size_t room) const
{
    return siftsteps<Sse2>(at, stop, counts, places, room,
                           [this](const Sse2::Step& step, const std::uint8_t*, std::uint64_t) {
                               return comparedhits<Sse2>(step, compared_);
                           });
}
#endif

#if TINT_AVX
namespace {

// Of the 64 offsets from `at`, those whose word is in the set: each offset's
// bit of it, 8 at a time (the set's bits as 32-bit lanes: word w is bit
// w & 31 of lane w >> 5).
TINT_AVX2_TARGET std::uint64_t gatheredhits(const std::uint8_t* at, const int* lanes)
{
    const __m256i colourbits = _mm256_set1_epi32(kColourHighBits);
    const __m256i lowbits = _mm256_set1_epi32(31);
    const __m256i one = _mm256_set1_epi32(1);
    std::uint64_t hits = 0;
    for (int eight = 0; eight < kStepOffsets / 8; ++eight) {
        const std::uint8_t* from = at + 8 * eight;
        const __m256i lows = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)));
        const __m256i highs = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 1)));
        const __m256i words = _mm256_or_si256(lows, _mm256_slli_epi32(_mm256_and_si256(highs, colourbits), 8));
        const __m256i lane = _mm256_i32gather_epi32(lanes, _mm256_srli_epi32(words, 5), 4);
        const __m256i bit = _mm256_and_si256(_mm256_srlv_epi32(lane, _mm256_and_si256(words, lowbits)), one);
        const auto mask = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(bit, one))));
        hits |= std::uint64_t{mask} << (8 * eight);
    }
    return hits;
}

// Of a step, the offsets whose words both sieves let through.
TINT_AVX512_TARGET std::uint64_t sievedhits(const Avx512::Step& step, const SieveVectors& low, const SieveVectors& high)
{
    const __m512i threebits = _mm512_set1_epi8(7);
    // Shifts of 16-bit lanes move bits of the next byte in above the three
    // that count, and those are masked or ignored.
    return sieved(low, step.lows, step.highs, _mm512_and_si512(_mm512_srli_epi16(step.highs, 3), threebits)) &
           sieved(high, step.highs, _mm512_srli_epi16(step.lows, 5), _mm512_and_si512(step.lows, threebits));
}

} // namespace

TINT_AVX2_TARGET TINT_FLATTEN std::uint64_t WordLook::fillstepavx2(const std::uint8_t* at,
                                                                   std::vector<std::uint32_t>& counts) const
{
    return countfill<Avx2>(Avx2::load(at), *this, fillwords_, counts);
}

TINT_AVX2_TARGET TINT_FLATTEN std::size_t WordLook::siftavx2(const std::uint8_t*& at, const std::uint8_t* stop,
                                                             std::vector<std::uint32_t>& counts,
                                                             const std::uint8_t** places, std::size_t room) const
{
    // Too many words to compare: each offset's bit of the set.
    const auto* lanes = reinterpret_cast<const int*>(held_.data());
    return siftsteps<Avx2>(at, stop, counts, places, room,
                           [this, lanes](const Avx2::Step& step, const std::uint8_t* from, std::uint64_t fill) {
                               const std::uint64_t set = compared_.empty() ? gatheredhits(from, lanes) & ~fill : 0;
                               return set | comparedhits<Avx2>(step, compared_);
                           });
}

TINT_AVX512_TARGET TINT_FLATTEN std::size_t WordLook::siftavx512(const std::uint8_t*& at, const std::uint8_t* stop,
                                                                 std::vector<std::uint32_t>& counts,
                                                                 const std::uint8_t** places, std::size_t room) const
{
    const SieveVectors low = sievevectors(sieves_[0]);
    const SieveVectors high = sievevectors(sieves_[1]);
    return siftsteps<Avx512>(at, stop, counts, places, room,
                             [&low, &high](const Avx512::Step& step, const std::uint8_t*, std::uint64_t fill) {
                                 return sievedhits(step, low, high) & ~fill;
                             });
}
#endif
