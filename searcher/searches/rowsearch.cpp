#include "searches/rowsearch.h"

#include "console/platform.h"
#include "look/romblocks.h"
#include "look/romparts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace {

// A piece is at most colours 1-15: 14 words before its anchor.
constexpr std::size_t kBehind = 2 * (kColours - 2);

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
    std::vector<Word> words;
    // The first look for the words, by their index in `words`.
    WordLook look{{}};
};

Colours palettecolours(const std::vector<PaletteWords>& rows)
{
    Colours colours;
    std::map<std::uint16_t, std::size_t> index;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (unusedrow(rows[r])) {
            continue;
        }
        for (int i = 1; i < int{kColours}; ++i) {
            const std::uint16_t word = rows[r][static_cast<std::size_t>(i)].colour().value;
            const auto [at, added] = index.emplace(word, colours.words.size());
            if (added) {
                colours.words.push_back({word, false, {}});
            }
            colours.words[at->second].places.push_back({r, i});
        }
    }
    std::vector<std::uint16_t> words;
    for (const Colours::Word& word : colours.words) {
        words.push_back(word.word);
    }
    colours.look = WordLook(words);
    return colours;
}

// The colours first to last of the row, each once however often it repeats:
// a run of one word is as likely as that word, the ROM's own runs of it
// being no fewer than its words in runs (in zero fill, twelve 0000 in a row
// are as common as one).
std::vector<std::uint16_t> distinctcolours(const PaletteWords& row, int first, int last)
{
    std::vector<std::uint16_t> words;
    for (int i = first; i <= last; ++i) {
        words.push_back(row[static_cast<std::size_t>(i)].colour().value);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// A run of the row's colours is evidence only of 3 distinct colours or more.
bool longenough(const PaletteWords& row, int first, int last)
{
    return distinctcolours(row, first, last).size() >= kShortestPiece;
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
    const Outcome<SliceCounts> slices = countslices(rom, size, colours.look, colours.words.size());
    const std::vector<std::uint32_t>& seen = slices.value.seen;
    const std::size_t positions = slices.value.positions;
    const auto share = [&](std::uint16_t word) {
        return size < kFewestSampled ? 0.0 : double(seen[colours.look.of(word)]) / double(positions);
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
                while (!anchored[r][static_cast<std::size_t>(first)] && last + 1 < int{kColours} &&
                       !anchored[r][static_cast<std::size_t>(last + 1)]) {
                    ++last;
                }
                if (!anchored[r][static_cast<std::size_t>(first)] && longenough(rows[r], first, last)) {
                    double figure = size;
                    int rarest = first;
                    for (const std::uint16_t word : distinctcolours(rows[r], first, last)) {
                        figure *= share(word);
                    }
                    for (int i = first; i <= last; ++i) {
                        rarest = share(rows[r][static_cast<std::size_t>(i)].colour().value) <
                                         share(rows[r][static_cast<std::size_t>(rarest)].colour().value)
                                     ? i
                                     : rarest;
                    }
                    if (figure < kAnchorMargin * kLargestChance) {
                        anchored[r][static_cast<std::size_t>(rarest)] = split = true;
                    }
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
    std::vector<bool> eligible;
    for (const Colours::Word& word : colours.words) {
        eligible.push_back(!word.anchor);
    }
    colours.look.choosefill(seen, positions, eligible);
    return slices.ok();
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
    for (const std::uint16_t word : distinctcolours(row, first, last)) {
        figure *= double(counts[colours.look.of(word)]) / size;
    }
    return figure;
}

// What the search of one part of the ROM found: how often each word of the
// rows stands there, and the runs of 3 colours or more around its anchors.
struct PartFinding {
    std::vector<std::uint32_t> counts;
    std::vector<Piece> pieces;
};

// The offsets from `from` to before `to` of the ROM, from a stream of its
// own; the runs around them as far as they reach: back to the first of 15
// colours before them, on to the last.
Outcome<PartFinding, SearchProblem> searchrowspart(std::FILE* rom, std::int32_t size,
                                                   const std::vector<PaletteWords>& rows, const Colours& colours,
                                                   std::int32_t from, std::int32_t to, const SearchWays& ways)
{
    PartFinding part;
    part.counts.assign(colours.words.size(), 0);
    std::set<std::tuple<std::size_t, std::int64_t, int>> found;
    const auto visit = [&](const RomBlocks& bytes, const std::uint8_t* at) {
        const Colours::Word& word = colours.words[colours.look.of(wordat(at))];
        const std::int32_t offset = bytes.offset(at);
        // A piece of 3 colours or more holds a word of a row beside this one:
        // a first test of the two words, which may let an offset through
        // where the run then ends (past the ROM's end the bytes read 0xFF).
        if (!word.anchor || !(colours.look.holds(wordat(at + 2)) ||
                              (offset - 2 >= bytes.first() && colours.look.holds(wordat(at - 2))))) {
            return;
        }
        for (const Colours::Place& place : word.places) {
            if (!place.anchor) {
                continue;
            }
            const Piece piece = runat(bytes, size, rows[place.row], place, offset);
            if (longenough(rows[place.row], piece.first, piece.last) &&
                found.insert({place.row, piece.offset - 2 * piece.first, piece.first}).second) {
                part.pieces.push_back(piece);
            }
        }
    };
    const Outcome<Done, SearchProblem> looked =
        lookatpart(rom, size, colours.look, ways, from, to, 0, kBehind, part.counts, visit);
    return {looked.problem, part};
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

Outcome<std::vector<Piece>, SearchProblem> findpieces(std::FILE* rom, std::int32_t size,
                                                      const std::vector<PaletteWords>& rows, const RomOpener& reopen,
                                                      const SearchWays& ways)
{
    Colours colours = palettecolours(rows);
    if (!chooseanchors(rom, size, rows, colours)) {
        return {SearchProblem::unreadable, {}};
    }
    const std::vector<Outcome<PartFinding, SearchProblem>> parts = searchinparts<Outcome<PartFinding, SearchProblem>>(
        rom, size, reopen, ways.parts, [&](std::FILE* stream, std::int32_t from, std::int32_t to) {
            return searchrowspart(stream, size, rows, colours, from, to, ways);
        });
    const Outcome<std::vector<std::uint32_t>, SearchProblem> counts = addcounts(parts);
    if (!counts.ok()) {
        return {counts.problem, {}};
    }
    // A run is found from each of its anchors, in the part of each.
    std::set<std::tuple<std::size_t, std::int64_t, int>> found;
    std::vector<Piece> evidence;
    for (const auto& part : parts) {
        for (Piece piece : part.value.pieces) {
            if (!found.insert({piece.row, piece.offset - 2 * piece.first, piece.first}).second) {
                continue;
            }
            piece.chance = chance(colours, counts.value, rows[piece.row], piece.first, piece.last, size);
            if (piece.chance < kLargestChance) {
                evidence.push_back(piece);
            }
        }
    }
    std::sort(evidence.begin(), evidence.end(), [](const Piece& a, const Piece& b) {
        return std::tie(a.offset, a.row, a.first) < std::tie(b.offset, b.row, b.first);
    });
    return {SearchProblem::none, evidence};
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

namespace {

// Of a row held whole in several places, the one that stands where the
// other rows' places put it comes first: a game keeps the rows of a colour
// memory 32 bytes apart, so each whole place names where the table's row 0
// would stand, and the places of a row are ordered by how many rows have a
// whole place in the same table, then by offset.
void wholeintables(std::vector<RowFinding>& findings)
{
    constexpr std::int64_t kRowBytes = 2 * std::int64_t{kColours};
    const auto tablestart = [](std::size_t row, const Piece& piece) {
        // A whole place's offset is its colour 1's.
        return piece.offset - 2 - kRowBytes * static_cast<std::int64_t>(row);
    };
    std::map<std::int64_t, std::set<std::size_t>> rowsintable;
    for (std::size_t r = 0; r < findings.size(); ++r) {
        for (const Piece& piece : findings[r].whole) {
            rowsintable[tablestart(r, piece)].insert(r);
        }
    }
    for (std::size_t r = 0; r < findings.size(); ++r) {
        std::stable_sort(findings[r].whole.begin(), findings[r].whole.end(), [&](const Piece& a, const Piece& b) {
            return rowsintable[tablestart(r, a)].size() > rowsintable[tablestart(r, b)].size();
        });
    }
}

} // namespace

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
    wholeintables(findings);
    return findings;
}
