#include "rowsearch.h"

#include "romblocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>

namespace {

constexpr std::size_t kWords = std::size_t{1} << 15;
// A piece is at most colours 1-15: 14 words before its anchor.
constexpr std::size_t kBehind = 2 * (kColours - 2);

std::uint16_t wordat(const std::uint8_t* at) { return static_cast<std::uint16_t>((at[0] | at[1] << 8) & kColourBits); }

// The colour words of the used rows: for each word without bit 15, where it
// stands (row and colour) and how often the ROM holds it.
struct Colours {
    struct Place {
        std::size_t row;
        int colour;
    };
    struct Word {
        std::uint32_t count = 0;
        bool anchor = false; // rare enough in the sample to start a search from
        std::vector<Place> places;
    };
    // 0 for a word no row holds, else 1 + its index in `words`.
    std::vector<std::uint16_t> index = std::vector<std::uint16_t>(kWords, 0);
    std::vector<Word> words;
    // A bit for each word that a row holds: the first look, small enough to
    // stay in the processor's first cache.
    std::array<std::uint64_t, kWords / 64> held{};

    bool holds(std::uint16_t word) const { return (held[word >> 6] >> (word & 63) & 1) != 0; }
    Word& find(std::uint16_t word) { return words[index[word] - 1U]; }
};

Colours palettecolours(const std::vector<PaletteWords>& rows)
{
    Colours colours;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (unusedrow(rows[r])) {
            continue;
        }
        for (int i = 1; i < int{kColours}; ++i) {
            const std::uint16_t word = rows[r][static_cast<std::size_t>(i)].colour().value;
            if (colours.index[word] == 0) {
                colours.words.emplace_back();
                colours.index[word] = static_cast<std::uint16_t>(colours.words.size());
                colours.held[word >> 6] |= std::uint64_t{1} << (word & 63);
            }
            colours.words[colours.index[word] - 1U].places.push_back({r, i});
        }
    }
    return colours;
}

// Words common enough in the ROM's slices that three of them in a
// row would stand somewhere by chance are no anchors: a piece is searched for
// from its rarer words. The ROM is left at its start.
bool chooseanchors(std::FILE* rom, std::int32_t size, Colours& colours)
{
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
    const double common = std::cbrt(kLargestChance / std::max(1.0, double(size)));
    for (std::size_t w = 0; w < colours.words.size(); ++w) {
        colours.words[w].anchor = positions == 0 || double(seen[w]) / double(positions) < common;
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

double chance(const Colours& colours, const PaletteWords& row, int first, int last, std::int32_t size)
{
    double figure = size;
    for (int i = first; i <= last; ++i) {
        const std::uint16_t index = colours.index[row[static_cast<std::size_t>(i)].colour().value];
        figure *= double(colours.words[index - 1U].count) / size;
    }
    return figure;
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

Outcome<std::vector<Piece>, ScanProblem> findpieces(std::FILE* rom, std::int32_t size,
                                                    const std::vector<PaletteWords>& rows, std::size_t block)
{
    Colours colours = palettecolours(rows);
    if (!chooseanchors(rom, size, colours)) {
        return {ScanProblem::unreadable, {}};
    }
    // The runs found, as (row, where its colour 0 would stand, first colour):
    // a run is found from each of its anchors.
    std::set<std::tuple<std::size_t, std::int64_t, int>> found;
    std::vector<Piece> pieces;
    RomBlocks bytes(rom, std::min(block, static_cast<std::size_t>(size) + 1), kBehind);
    std::int32_t p = 0;
    while (p + 1 < size) {
        if (!bytes.advance(p)) {
            return {ScanProblem::unreadable, {}};
        }
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(size - 1, bytes.endofwholewindows()));
        const std::uint8_t* const stop = bytes.at(end);
        for (const std::uint8_t* at = nextheld(bytes.at(p), stop, colours); at < stop;
             at = nextheld(at + 1, stop, colours)) {
            Colours::Word& word = colours.find(wordat(at));
            ++word.count;
            if (!word.anchor) {
                continue;
            }
            const std::int32_t offset = bytes.offset(at);
            for (const Colours::Place& place : word.places) {
                const Piece piece = runat(bytes, size, rows[place.row], place, offset);
                if (piece.last - piece.first + 1 >= kShortestPiece &&
                    found.insert({place.row, piece.offset - 2 * piece.first, piece.first}).second) {
                    pieces.push_back(piece);
                }
            }
        }
        p = end;
    }
    std::vector<Piece> evidence;
    for (Piece& piece : pieces) {
        piece.chance = chance(colours, rows[piece.row], piece.first, piece.last, size);
        if (piece.chance < kLargestChance) {
            evidence.push_back(piece);
        }
    }
    std::sort(evidence.begin(), evidence.end(),
              [](const Piece& a, const Piece& b) { return std::tie(a.offset, a.row) < std::tie(b.offset, b.row); });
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
