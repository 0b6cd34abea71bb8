#include "searches/tables.h"

#include "colour/palette.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>

namespace {

constexpr std::uint16_t kFlag = 0x8000;
constexpr std::uint16_t kTransparent = 0x0000;
// What an erased ROM's bytes read as, between its tables.
constexpr std::uint16_t kPadding = 0xFFFF;
// A row of colour words holds a flag in bit 15 at no more than this many
// words, and at least this many colours: a run of one word (padding, a
// cleared table) or of two (tile data) is none.
constexpr int kMostFlags = 2;
constexpr std::size_t kFewestRowColours = 3;

struct Stride {
    TableKind kind;
    std::int64_t words;
    std::int64_t zero; // of the window, the word before the row's: a record's colour 0 is not stored
};
constexpr Stride kStrides[] = {{TableKind::rows, rowwords(TableKind::rows), zerobefore(TableKind::rows)},
                               {TableKind::records, rowwords(TableKind::records), zerobefore(TableKind::records)}};

// The words of one parity from the first offset of that parity on.
class Words {
public:
    Words(const std::string& bytes, std::int64_t start, std::int64_t parity)
        : bytes_(bytes), first_(start + ((start & 1) != parity ? 1 : 0)), start_(start)
    {
    }
    std::int64_t count() const
    {
        const std::int64_t held = static_cast<std::int64_t>(bytes_.size()) - (first_ - start_);
        return held > 0 ? held / 2 : 0;
    }
    std::uint16_t raw(std::int64_t i) const
    {
        const auto at = static_cast<std::size_t>(first_ - start_ + 2 * i);
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes_[at]) |
                                          static_cast<std::uint8_t>(bytes_[at + 1]) << 8);
    }
    std::uint16_t colour(std::int64_t i) const { return raw(i) & kColourBits; }
    bool held(std::int64_t i) const { return i >= 0 && i < count(); }
    std::int64_t index(std::int64_t offset) const { return (offset - first_) / 2; }
    std::int64_t offset(std::int64_t i) const { return first_ + 2 * i; }
    bool ofparity(std::int64_t offset) const { return (offset - first_) % 2 == 0; }

private:
    const std::string& bytes_;
    std::int64_t first_;
    std::int64_t start_;
};

// Whether the `length` words from `i` on are a row of colour words: bit 15
// clear but for a flag or two, several colours.
bool rowlike(const Words& words, std::int64_t i, std::int64_t length)
{
    if (!words.held(i) || !words.held(i + length - 1)) {
        return false;
    }
    int flags = 0;
    // The first colours seen, as far as the fewest a row has.
    std::array<std::uint16_t, kFewestRowColours> colours{};
    std::size_t seen = 0;
    for (std::int64_t k = i; k < i + length && flags <= kMostFlags; ++k) {
        flags += (words.raw(k) & kFlag) != 0 ? 1 : 0;
        const std::uint16_t colour = words.colour(k);
        if (seen < colours.size() && std::find(colours.begin(), colours.begin() + seen, colour) == colours.begin() + seen) {
            colours[seen++] = colour;
        }
    }
    return flags <= kMostFlags && seen >= kFewestRowColours;
}

// A row that starts with 0000 in a run of 0000 (which the row before ends
// in, or which goes on into the row): the phase may have cut the run.
bool startsinzeros(const Words& words, std::int64_t row)
{
    const auto zero = [&words](std::int64_t i) { return words.held(i) && words.colour(i) == kTransparent; };
    return zero(row) && (zero(row - 1) || zero(row + 1));
}

// The lattice of one stride and phase, as the rows around the hits' row show it.
struct Phase {
    Stride stride{};
    std::int64_t row = 0;   // the hits' row, by word
    std::int64_t first = 0; // the rows of colour words around it, by word
    std::int64_t last = 0;
    int pinned = 0;      // the rows known whole that stand in them at this phase
    int alike = 0;       // rows that start with a lone 0000, or with the word most rows start with
    int cut = 0;         // rows that start in a run of 0000
    int bounded = 0;     // ends of the rows next to the padding of an erased ROM
    bool holdsall = false; // the hits' row holds every hit
    std::int64_t tablefirst = 0;
    int tablerows = 0;

    // The surer of two phases; equal ones cannot tell.
    auto evidence() const { return std::make_tuple(pinned, alike, -cut, bounded); }
};

// Whether a row starts as the rows of a table do: with a lone 0000 (not in a
// run of 0000 that the phase may have cut), or with the word that most of
// the rows start with, where enough of them do.
class StartsAlike {
public:
    StartsAlike(const Words& words, const std::vector<std::int64_t>& rows) : words_(words)
    {
        std::map<std::uint16_t, int> starts;
        for (const std::int64_t row : rows) {
            if (words.colour(row) != kTransparent) {
                ++starts[words.colour(row)];
            }
        }
        const auto most = std::max_element(starts.begin(), starts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        if (most != starts.end() && most->second >= kFewestTableRows) {
            common_ = most->first;
        }
    }
    bool operator()(std::int64_t row) const
    {
        return opens(row) && !startsinzeros(words_, row);
    }
    // Whether it starts with 0000, or with the common word.
    bool opens(std::int64_t row) const
    {
        const std::uint16_t start = words_.colour(row);
        return start == kTransparent || (common_ && start == *common_);
    }

private:
    const Words& words_;
    std::optional<std::uint16_t> common_;
};

// The table among the rows of the phase: all of them where most start
// alike; else from the first row that starts with 0000 or the common word to
// the last, where most of those do (a record of another outline between
// others is one of them). Either holds the hits' row.
void findtable(Phase& phase, const std::vector<std::int64_t>& rows, const StartsAlike& alike)
{
    const auto tablein = [&](auto first, auto last) {
        const auto count = static_cast<int>(std::distance(first, last));
        const auto alikerows = static_cast<int>(std::count_if(first, last, alike));
        if (first == last || *first > phase.row || *(last - 1) < phase.row || alikerows < kFewestTableRows ||
            2 * alikerows < count) {
            return false;
        }
        phase.tablefirst = *first;
        phase.tablerows = count;
        return true;
    };
    if (tablein(rows.begin(), rows.end())) {
        return;
    }
    const auto opens = [&alike](std::int64_t row) { return alike.opens(row); };
    const auto firstopen = std::find_if(rows.begin(), rows.end(), opens);
    const auto lastopen = std::find_if(rows.rbegin(), rows.rend(), opens).base();
    tablein(firstopen, std::max(firstopen, lastopen));
}

Phase phaseof(const Words& words, const Stride& stride, std::int64_t p, const std::vector<std::int64_t>& hits,
              const std::vector<std::int64_t>& whole)
{
    Phase phase;
    phase.stride = stride;
    // The row of the phase that holds the most colours of the hits, then the
    // most hits (a run of one colour is one), the first on a tie.
    std::map<std::int64_t, std::vector<std::uint16_t>> held;
    for (const std::int64_t hit : hits) {
        const std::int64_t i = words.index(hit);
        held[p + (i - p >= 0 ? (i - p) / stride.words : -1) * stride.words].push_back(words.colour(i));
    }
    const auto colours = [](std::vector<std::uint16_t> found) {
        std::sort(found.begin(), found.end());
        return std::make_pair(std::distance(found.begin(), std::unique(found.begin(), found.end())), found.size());
    };
    const auto most = std::max_element(held.begin(), held.end(), [&colours](const auto& a, const auto& b) {
        return colours(a.second) < colours(b.second);
    });
    phase.row = most->first;
    phase.holdsall = most->second.size() == hits.size();
    if (!rowlike(words, phase.row, stride.words)) {
        phase.row = -1;
        return phase;
    }
    phase.first = phase.row;
    while (rowlike(words, phase.first - stride.words, stride.words)) {
        phase.first -= stride.words;
    }
    phase.last = phase.row;
    while (rowlike(words, phase.last + stride.words, stride.words)) {
        phase.last += stride.words;
    }
    const auto padding = [&words](std::int64_t i) { return words.held(i) && words.raw(i) == kPadding; };
    phase.bounded = (padding(phase.first - 1) ? 1 : 0) + (padding(phase.last + stride.words) ? 1 : 0);
    std::vector<std::int64_t> rows;
    for (std::int64_t row = phase.first; row <= phase.last; row += stride.words) {
        rows.push_back(row);
    }
    const StartsAlike alike(words, rows);
    phase.alike = static_cast<int>(std::count_if(rows.begin(), rows.end(), alike));
    phase.cut = static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&words](std::int64_t row) { return startsinzeros(words, row); }));
    for (const std::int64_t window : whole) {
        if (!words.ofparity(window)) {
            continue;
        }
        const std::int64_t row = words.index(window) + stride.zero;
        phase.pinned += row >= phase.first && row <= phase.last && (row - phase.row) % stride.words == 0 ? 1 : 0;
    }
    findtable(phase, rows, alike);
    return phase;
}

} // namespace

Outcome<TableRow> tablearound(const std::string& bytes, std::int64_t start, const std::vector<std::int64_t>& hits,
                              const std::vector<std::int64_t>& whole)
{
    if (hits.empty()) {
        return {Unexplained::failed, {}};
    }
    const Words words(bytes, start, hits.front() & 1);
    std::vector<Phase> phases;
    for (const Stride& stride : kStrides) {
        for (std::int64_t p = 0; p < stride.words; ++p) {
            const Phase phase = phaseof(words, stride, p, hits, whole);
            // A row on its own, where no row held whole stands, is lined up
            // only where it keeps every hit.
            if (phase.row >= 0 && (phase.holdsall || phase.pinned > 0 || phase.tablerows > 0)) {
                phases.push_back(phase);
            }
        }
    }
    const auto window = [&words](const Phase& phase) { return words.offset(phase.row - phase.stride.zero); };
    const auto best = std::max_element(phases.begin(), phases.end(), [](const Phase& a, const Phase& b) {
        return a.evidence() < b.evidence();
    });
    // A phase no surer than another that lines the hits up otherwise is a guess.
    const bool decided =
        best != phases.end() && std::none_of(phases.begin(), phases.end(), [&](const Phase& other) {
            return other.evidence() == best->evidence() && window(other) != window(*best);
        });
    if (!decided) {
        return {Unexplained::failed, {}};
    }
    TableRow row;
    row.kind = best->stride.kind;
    row.row = words.offset(best->row);
    row.window = window(*best);
    row.first = words.offset(best->tablefirst);
    row.rows = best->tablerows;
    return {Unexplained::none, row};
}
