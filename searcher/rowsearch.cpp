#include "rowsearch.h"

#include "platform.h"
#include "romblocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>
#include <thread>
#include <tuple>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// The AVX-512 path, for GCC and Clang on x86-64. Not on Windows, whose GCC
// does not align the stack for the spills of vector registers.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define TINT_AVX512 1
#else
#define TINT_AVX512 0
#endif

namespace {

constexpr std::size_t kWords = std::size_t{1} << 15;
// A piece is at most colours 1-15: 14 words before its anchor.
constexpr std::size_t kBehind = 2 * (kColours - 2);

std::uint16_t wordat(const std::uint8_t* at) { return static_cast<std::uint16_t>((at[0] | at[1] << 8) & kColourBits); }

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
    std::array<std::array<std::uint8_t, 128>, 8> tables{};

    static constexpr unsigned part(std::uint16_t word, Bits bits, unsigned mask)
    {
        return (bits.fromhigh ? word >> 8 : word & 0xFFU) >> bits.shift & mask;
    }
    void add(std::uint16_t word)
    {
        tables[part(word, table, 7)][part(word, byte, 0x7F)] |= static_cast<std::uint8_t>(1U << part(word, bit, 7));
    }
};

// The two sieves: one by the high byte's bits 0-2, the low byte's 0-6 and the
// high byte's 3-5; the other by the low byte's bits 5-7, the high byte's 0-6
// and the low byte's 0-2. A word that both let through is tested itself.
constexpr Sieve kLowSieve{{true, 0}, {false, 0}, {true, 3}, {}};
constexpr Sieve kHighSieve{{false, 5}, {true, 0}, {false, 0}, {}};

// The colour words of the used rows: for each word without bit 15, where it
// stands (row and colour) and how often the ROM holds it.
struct Colours {
    struct Place {
        std::size_t row;
        int colour;
        bool anchor = false; // a run of the row is searched for from here
    };
    struct Word {
        std::uint16_t word = 0;
        bool anchor = false; // at some place
        std::vector<Place> places;
    };
    // 0 for a word no row holds, else 1 + its index in `words`.
    std::vector<std::uint16_t> index = std::vector<std::uint16_t>(kWords, 0);
    std::vector<Word> words;
    // A bit for each word that a row holds: the first look, small enough to
    // stay in the processor's first cache.
    std::array<std::uint64_t, kWords / 64> held{};
    // The words, no anchors, that the ROM's slices hold most often (the fill
    // of 0x00 and 0xFF that ROMs are full of): the AVX-512 path counts them
    // 64 offsets at a time.
    std::vector<std::uint16_t> fill;
    // Of every other word that a row holds, a bit in each of two sieves: the
    // first look of the AVX-512 path, which lets each such word through and
    // few others.
    std::array<Sieve, 2> sieves{};

    bool holds(std::uint16_t word) const { return (held[word >> 6] >> (word & 63) & 1) != 0; }
    // The place in `words` of a word that a row holds.
    std::size_t of(std::uint16_t word) const { return index[word] - 1U; }
};

constexpr std::size_t kFillWords = 4;

Colours palettecolours(const std::vector<PaletteWords>& rows)
{
    Colours colours;
    colours.sieves = {kLowSieve, kHighSieve};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (unusedrow(rows[r])) {
            continue;
        }
        for (int i = 1; i < int{kColours}; ++i) {
            const std::uint16_t word = rows[r][static_cast<std::size_t>(i)].colour().value;
            if (colours.index[word] == 0) {
                colours.words.push_back({word, false, {}});
                colours.index[word] = static_cast<std::uint16_t>(colours.words.size());
                colours.held[word >> 6] |= std::uint64_t{1} << (word & 63);
            }
            colours.words[colours.index[word] - 1U].places.push_back({r, i});
        }
    }
    return colours;
}

// The rows' colours without an anchor are few and common enough that any
// run of them would stand in the ROM by chance, so that every piece that is
// evidence holds an anchor, from which the search finds it: in each row, the
// run of colours without one whose chance figure by the ROM's slices is
// below kAnchorMargin times the evidence's limit gets its rarest colour as
// one, until no such run is left. The margin covers the slices' counts
// standing for the whole ROM's; in a ROM of fewer than kFewestSampled bytes
// every colour is an anchor. Of the words that are no anchor, the most often
// seen are the fill. The ROM is left at its start.
bool chooseanchors(std::FILE* rom, std::int32_t size, const std::vector<PaletteWords>& rows, Colours& colours)
{
    constexpr double kAnchorMargin = 10;
    constexpr std::int32_t kFewestSampled = 64;
    std::vector<std::uint32_t> seen(colours.words.size(), 0);
    std::size_t positions = 0;
    const bool read = lookatslices(rom, size, [&](const std::uint8_t* bytes, std::size_t length) {
        for (std::size_t p = 0; p + 1 < length; ++p) {
            const std::uint16_t i = colours.index[wordat(bytes + p)];
            if (i != 0) {
                ++seen[i - 1U];
            }
        }
        positions += length - 1;
    });
    const auto share = [&](std::size_t row, int colour) {
        const std::size_t w = colours.index[rows[row][static_cast<std::size_t>(colour)].colour().value] - 1U;
        return size < kFewestSampled ? 0.0 : double(seen[w]) / double(positions);
    };
    std::vector<std::array<bool, kColours>> anchored(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (unusedrow(rows[r])) {
            continue;
        }
        for (bool split = true; split;) {
            split = false;
            for (int first = 1; first < int{kColours} && !split; ++first) {
                int last = first;
                double figure = size * share(r, first);
                int rarest = first;
                while (!anchored[r][static_cast<std::size_t>(first)] && last + 1 < int{kColours} &&
                       !anchored[r][static_cast<std::size_t>(last + 1)]) {
                    ++last;
                    figure *= share(r, last);
                    rarest = share(r, last) < share(r, rarest) ? last : rarest;
                }
                if (!anchored[r][static_cast<std::size_t>(first)] && last - first + 1 >= kShortestPiece &&
                    figure < kAnchorMargin * kLargestChance) {
                    anchored[r][static_cast<std::size_t>(rarest)] = split = true;
                }
                first = last;
            }
        }
    }
    for (Colours::Word& word : colours.words) {
        word.anchor = false;
        for (Colours::Place& place : word.places) {
            place.anchor = anchored[place.row][static_cast<std::size_t>(place.colour)];
            word.anchor = word.anchor || place.anchor;
        }
    }
    std::vector<std::size_t> order(colours.words.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&seen](std::size_t a, std::size_t b) { return seen[a] > seen[b]; });
    for (const std::size_t w : order) {
        const std::uint16_t word = colours.words[w].word;
        if (!colours.words[w].anchor && colours.fill.size() < kFillWords) {
            colours.fill.push_back(word);
        } else {
            for (Sieve& sieve : colours.sieves) {
                sieve.add(word);
            }
        }
    }
    return read;
}

// The first place from `at` on, before `stop`, of a word that a row holds:
// the first look at every offset, in a loop of its own that keeps to the
// processor's registers.
const std::uint8_t* nextheld(const std::uint8_t* at, const std::uint8_t* stop, const Colours& colours)
{
    while (at < stop && !colours.holds(wordat(at))) {
        ++at;
    }
    return at;
}

template <typename Visit>
void plainlook(const std::uint8_t* at, const std::uint8_t* stop, const Colours& colours, Visit& visit)
{
    for (at = nextheld(at, stop, colours); at < stop; at = nextheld(at + 1, stop, colours)) {
        visit(at);
    }
}

#if TINT_AVX512
constexpr std::ptrdiff_t kStep = 64;
constexpr std::size_t kTables = 8;
#define TINT_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// A sieve's tables in vector registers, each of two halves.
struct SieveVectors {
    __m512i tables[kTables][2];
};

TINT_AVX512_TARGET SieveVectors sievevectors(const Sieve& sieve)
{
    SieveVectors vectors;
    for (std::size_t t = 0; t < kTables; ++t) {
        vectors.tables[t][0] = _mm512_loadu_si512(sieve.tables[t].data());
        vectors.tables[t][1] = _mm512_loadu_si512(sieve.tables[t].data() + kStep);
    }
    return vectors;
}

// Of 64 words, those that the sieve lets through: `byte` the bytes whose low
// 7 bits index a table, `table` those whose bits 0-2 choose it and `bit`
// those whose bits 0-2 (higher ones cleared) choose the bit.
TINT_AVX512_TARGET __mmask64 sift(const SieveVectors& sieve, __m512i byte, __m512i table, __m512i bit)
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

// 64 offsets a step, from `at` while a whole step lies before `stop` and
// `places` has room for it: the low and high bytes of their words in two
// vectors, the fill words compared and counted, the offsets of the others
// that both sieves let through put into `places`. `at` is left at the first
// offset not looked at; returns the number of places put.
TINT_AVX512_TARGET std::size_t avx512sift(const std::uint8_t*& at, const std::uint8_t* stop, const Colours& colours,
                                          std::vector<std::uint32_t>& counts, const std::uint8_t** places,
                                          std::size_t room)
{
    const SieveVectors low = sievevectors(colours.sieves[0]);
    const SieveVectors high = sievevectors(colours.sieves[1]);
    const __m512i colourbits = _mm512_set1_epi8(0x7F);
    const __m512i threebits = _mm512_set1_epi8(7);
    __m512i filllows[kFillWords];
    __m512i fillhighs[kFillWords];
    std::uint32_t* fillcounts[kFillWords];
    const std::size_t fills = colours.fill.size();
    for (std::size_t k = 0; k < fills; ++k) {
        filllows[k] = _mm512_set1_epi8(static_cast<char>(colours.fill[k] & 0xFF));
        fillhighs[k] = _mm512_set1_epi8(static_cast<char>(colours.fill[k] >> 8));
        fillcounts[k] = &counts[colours.of(colours.fill[k])];
    }
    std::size_t found = 0;
    for (; stop - at >= kStep && room - found >= std::size_t{kStep}; at += kStep) {
        const __m512i lows = _mm512_loadu_si512(at);
        const __m512i highs = _mm512_and_si512(_mm512_loadu_si512(at + 1), colourbits);
        // Shifts of 16-bit lanes move bits of the next byte in above the
        // three that count, and those are masked or ignored.
        std::uint64_t hits = sift(low, lows, highs, _mm512_and_si512(_mm512_srli_epi16(highs, 3), threebits)) &
                             sift(high, highs, _mm512_srli_epi16(lows, 5), _mm512_and_si512(lows, threebits));
        for (std::size_t k = 0; k < fills; ++k) {
            const std::uint64_t fill =
                _mm512_cmpeq_epi8_mask(lows, filllows[k]) & _mm512_cmpeq_epi8_mask(highs, fillhighs[k]);
            *fillcounts[k] += static_cast<std::uint32_t>(__builtin_popcountll(fill));
            hits &= ~fill;
        }
        for (; hits != 0; hits &= hits - 1) {
            places[found++] = at + __builtin_ctzll(hits);
        }
    }
    return found;
}

bool hasavx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vbmi") != 0;
}
#endif

// Visits each offset from `at` on, before `stop`, whose word a row holds,
// but for those of the fill words that the path counts itself.
template <typename Visit>
void lookthrough(LookPath path, const std::uint8_t* at, const std::uint8_t* stop, const Colours& colours,
                 std::vector<std::uint32_t>& counts, Visit& visit)
{
#if TINT_AVX512
    if (path == LookPath::avx512) {
        constexpr std::size_t kPlaces = 4096;
        std::array<const std::uint8_t*, kPlaces> places;
        while (stop - at >= kStep) {
            const std::size_t found = avx512sift(at, stop, colours, counts, places.data(), kPlaces);
            for (std::size_t k = 0; k < found; ++k) {
                if (colours.holds(wordat(places[k]))) {
                    visit(places[k]);
                }
            }
        }
    }
#endif
    static_cast<void>(path);
    static_cast<void>(counts);
    plainlook(at, stop, colours, visit);
}

// The longest run of the row's colours around colour `place.colour` at
// `offset`, within the ROM and the bytes held.
Piece runat(const RomBlocks& bytes, std::int32_t size, const PaletteWords& row, const Colours::Place& place,
            std::int32_t offset)
{
    const auto matches = [&bytes, size, &row](int colour, std::int64_t at) {
        return at >= bytes.first() && at + 1 < size &&
               wordat(bytes.at(static_cast<std::int32_t>(at))) == row[static_cast<std::size_t>(colour)].colour().value;
    };
    int first = place.colour;
    while (first > 1 && matches(first - 1, offset - 2 * (place.colour - first + 1))) {
        --first;
    }
    int last = place.colour;
    while (last < int{kColours} - 1 && matches(last + 1, offset + 2 * (last + 1 - place.colour))) {
        ++last;
    }
    return {place.row, first, last, offset - 2 * (place.colour - first), 0};
}

double chance(const Colours& colours, const std::vector<std::uint32_t>& counts, const PaletteWords& row, int first,
              int last, std::int32_t size)
{
    double figure = size;
    for (int i = first; i <= last; ++i) {
        figure *= double(counts[colours.of(row[static_cast<std::size_t>(i)].colour().value)]) / size;
    }
    return figure;
}

// What the search of one part of the ROM found: how often each word of the
// rows stands there, and the runs of 3 colours or more around its anchors.
struct PartFinding {
    std::vector<std::uint32_t> counts;
    std::vector<Piece> pieces;
    bool read = true;
};

// The offsets from `from` to before `to` of the ROM, from a stream of its own.
PartFinding searchpart(std::FILE* rom, std::int32_t size, const std::vector<PaletteWords>& rows, const Colours& colours,
                       std::int32_t from, std::int32_t to, const SearchWays& ways)
{
    PartFinding part;
    part.counts.assign(colours.words.size(), 0);
    // The runs around this part's words, as far as they reach: back to the
    // first of 15 colours before them, on to the last.
    const std::int32_t start = std::max(from - static_cast<std::int32_t>(kBehind), 0);
    if (!seekto(rom, start)) {
        part.read = false;
        return part;
    }
    RomBlocks bytes(rom, std::min(ways.block, static_cast<std::size_t>(size) + 1), kBehind, start,
                    std::int64_t{to} + std::int64_t{kPaletteBytes});
    std::set<std::tuple<std::size_t, std::int64_t, int>> found;
    const auto visit = [&](const std::uint8_t* at) {
        const std::size_t w = colours.of(wordat(at));
        ++part.counts[w];
        const Colours::Word& word = colours.words[w];
        const std::int32_t offset = bytes.offset(at);
        // A piece of 3 colours or more holds a word of a row beside this one:
        // a first test of the two words, which may let an offset through
        // where the run then ends (past the ROM's end the bytes read 0xFF).
        if (!word.anchor ||
            !(colours.holds(wordat(at + 2)) || (offset - 2 >= bytes.first() && colours.holds(wordat(at - 2))))) {
            return;
        }
        for (const Colours::Place& place : word.places) {
            if (!place.anchor) {
                continue;
            }
            const Piece piece = runat(bytes, size, rows[place.row], place, offset);
            if (piece.last - piece.first + 1 >= kShortestPiece &&
                found.insert({place.row, piece.offset - 2 * piece.first, piece.first}).second) {
                part.pieces.push_back(piece);
            }
        }
    };
    std::int32_t p = from;
    while (p < to) {
        if (!bytes.advance(p)) {
            part.read = false;
            return part;
        }
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(to, bytes.endofwholewindows()));
        lookthrough(ways.path, bytes.at(p), bytes.at(end), colours, part.counts, visit);
        p = end;
    }
    return part;
}

} // namespace

bool unusedrow(const PaletteWords& row)
{
    std::set<std::uint16_t> distinct;
    for (std::size_t i = 1; i < kColours; ++i) {
        distinct.insert(row[i].colour().value);
    }
    return distinct.size() < kShortestPiece;
}

std::vector<LookPath> lookpaths()
{
    std::vector<LookPath> paths{LookPath::plain};
#if TINT_AVX512
    if (hasavx512()) {
        paths.push_back(LookPath::avx512);
    }
#endif
    return paths;
}

SearchWays searchways(std::int32_t size)
{
    constexpr std::int32_t kSmallestPart = std::int32_t{2} << 20;
    constexpr std::size_t kMostParts = 8;
    const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t parts =
        std::clamp<std::size_t>(static_cast<std::size_t>(size / kSmallestPart), 1, std::min(threads, kMostParts));
    return {scanblock(static_cast<std::int32_t>(size / static_cast<std::int32_t>(parts))), parts, lookpaths().back()};
}

Outcome<std::vector<Piece>, ScanProblem> findpieces(std::FILE* rom, std::int32_t size,
                                                    const std::vector<PaletteWords>& rows, const RomOpener& reopen,
                                                    const SearchWays& ways)
{
    Colours colours = palettecolours(rows);
    if (!chooseanchors(rom, size, rows, colours)) {
        return {ScanProblem::unreadable, {}};
    }
    // The offsets 0 to size - 2 in parts, a stream for each.
    std::vector<std::FILE*> streams{rom};
    while (streams.size() < ways.parts && reopen) {
        std::FILE* const stream = reopen();
        if (stream == nullptr) {
            break;
        }
        streams.push_back(stream);
    }
    const std::int64_t offsets = std::max(size - 1, 0);
    const auto partstart = [&](std::size_t k) {
        return static_cast<std::int32_t>(offsets * static_cast<std::int64_t>(k) /
                                         static_cast<std::int64_t>(streams.size()));
    };
    std::vector<PartFinding> parts(streams.size());
    const auto search = [&](std::size_t k) {
        parts[k] = searchpart(streams[k], size, rows, colours, partstart(k), partstart(k + 1), ways);
    };
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < streams.size(); ++k) {
        threads.emplace_back(search, k);
    }
    search(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t k = 1; k < streams.size(); ++k) {
        std::fclose(streams[k]);
    }

    // A run is found from each of its anchors, in the part of each.
    std::set<std::tuple<std::size_t, std::int64_t, int>> found;
    std::vector<Piece> evidence;
    std::vector<std::uint32_t> counts(colours.words.size(), 0);
    for (const PartFinding& part : parts) {
        if (!part.read) {
            return {ScanProblem::unreadable, {}};
        }
        for (std::size_t w = 0; w < counts.size(); ++w) {
            counts[w] += part.counts[w];
        }
    }
    for (const PartFinding& part : parts) {
        for (Piece piece : part.pieces) {
            if (!found.insert({piece.row, piece.offset - 2 * piece.first, piece.first}).second) {
                continue;
            }
            piece.chance = chance(colours, counts, rows[piece.row], piece.first, piece.last, size);
            if (piece.chance < kLargestChance) {
                evidence.push_back(piece);
            }
        }
    }
    std::sort(evidence.begin(), evidence.end(), [](const Piece& a, const Piece& b) {
        return std::tie(a.offset, a.row, a.first) < std::tie(b.offset, b.row, b.first);
    });
    return {ScanProblem::none, evidence};
}

std::vector<Piece> coveringpieces(const std::vector<Piece>& pieces, std::size_t row)
{
    std::vector<Piece> candidates;
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(candidates),
                 [row](const Piece& piece) { return piece.row == row; });
    std::sort(candidates.begin(), candidates.end(), [](const Piece& a, const Piece& b) {
        return std::make_tuple(-(a.last - a.first), a.chance, a.offset) <
               std::make_tuple(-(b.last - b.first), b.chance, b.offset);
    });
    std::vector<Piece> chosen;
    std::array<bool, kColours> held{};
    for (const Piece& piece : candidates) {
        bool adds = false;
        for (int i = piece.first; i <= piece.last; ++i) {
            adds = adds || !held[static_cast<std::size_t>(i)];
        }
        if (!adds) {
            continue;
        }
        for (int i = piece.first; i <= piece.last; ++i) {
            held[static_cast<std::size_t>(i)] = true;
        }
        chosen.push_back(piece);
    }
    std::sort(chosen.begin(), chosen.end(), [](const Piece& a, const Piece& b) { return a.first < b.first; });
    return chosen;
}

std::vector<RowFinding> findrows(const std::vector<PaletteWords>& rows, const std::vector<Piece>& pieces)
{
    std::vector<RowFinding> findings(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        RowFinding& finding = findings[r];
        finding.unused = unusedrow(rows[r]);
        for (const Piece& piece : pieces) {
            if (piece.row == r && piece.first == 1 && piece.last == int{kColours} - 1) {
                finding.whole.push_back(piece);
            }
        }
        if (finding.unused || !finding.whole.empty()) {
            continue;
        }
        finding.pieces = coveringpieces(pieces, r);
        for (int i = 1; i < int{kColours}; ++i) {
            const auto holds = [i](const Piece& piece) { return piece.first <= i && i <= piece.last; };
            if (std::none_of(finding.pieces.begin(), finding.pieces.end(), holds)) {
                finding.missing.push_back(i);
            }
        }
    }
    return findings;
}
