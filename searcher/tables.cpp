#include "tables.h"

#include "palette.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

constexpr std::uint16_t kFlag = 0x8000;
// A row of a table holds a flag in bit 15 at no more than this many words,
// and at least this many colours besides its start word.
constexpr int kMostFlags = 2;
constexpr std::size_t kFewestRowColours = 3;

struct Stride {
    TableKind kind;
    std::int64_t words;
};
constexpr Stride kStrides[] = {{TableKind::rows, 16}, {TableKind::records, 15}};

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
    std::int64_t index(std::int64_t offset) const { return (offset - first_) / 2; }
    std::int64_t offset(std::int64_t i) const { return first_ + 2 * i; }

private:
    const std::string& bytes_;
    std::int64_t first_;
    std::int64_t start_;
};

// Whether the `length` words from `i` on are a row of a table: colour words
// of several colours, the first no flag.
bool rowlike(const Words& words, std::int64_t i, std::int64_t length)
{
    if (i < 0 || i + length > words.count() || (words.raw(i) & kFlag) != 0) {
        return false;
    }
    int flags = 0;
    std::set<std::uint16_t> colours;
    for (std::int64_t k = i; k < i + length; ++k) {
        flags += (words.raw(k) & kFlag) != 0 ? 1 : 0;
        if (words.colour(k) != words.colour(i)) {
            colours.insert(words.colour(k));
        }
    }
    return flags <= kMostFlags && colours.size() >= kFewestRowColours;
}

// The rows of the stride from the row at `i` on in `step` (−1 or +1) whose
// start word is the one at `i`, up to the first that is not.
int repeats(const Words& words, std::int64_t i, std::int64_t stride, int step)
{
    int rows = 0;
    for (std::int64_t k = i + step * stride; rowlike(words, k, stride) && words.colour(k) == words.colour(i);
         k += step * stride) {
        ++rows;
    }
    return rows;
}

struct Phase {
    int rows = 0;         // of the table, the hits' own row counted
    std::int64_t row = 0; // the start of the hits' row
    int before = 0;       // rows of the table before it
};

} // namespace

Outcome<TableRow> tablearound(const std::string& bytes, std::int64_t start, const std::vector<std::int64_t>& hits)
{
    if (hits.empty()) {
        return {Unexplained::failed, {}};
    }
    const Words words(bytes, start, hits.front() & 1);
    Outcome<TableRow> best{Unexplained::failed, {}};
    int mostrows = kFewestTableRows - 1;
    for (const Stride& stride : kStrides) {
        std::vector<Phase> phases(static_cast<std::size_t>(stride.words));
        for (std::int64_t p = 0; p < stride.words; ++p) {
            // The row of the phase that holds the most hits.
            std::vector<std::pair<int, std::int64_t>> held;
            for (const std::int64_t hit : hits) {
                const std::int64_t i = words.index(hit);
                const std::int64_t row = p + (i - p >= 0 ? (i - p) / stride.words : -1) * stride.words;
                const auto same =
                    std::find_if(held.begin(), held.end(), [row](const auto& h) { return h.second == row; });
                if (same == held.end()) {
                    held.emplace_back(1, row);
                } else {
                    ++same->first;
                }
            }
            const std::int64_t row = std::max_element(held.begin(), held.end())->second;
            Phase& phase = phases[static_cast<std::size_t>(p)];
            phase.row = row;
            if (rowlike(words, row, stride.words)) {
                phase.before = repeats(words, row, stride.words, -1);
                phase.rows = 1 + phase.before + repeats(words, row, stride.words, 1);
            }
        }
        // Two neighbouring words that repeat (a transparent 0000, then a black
        // outline): the row starts at the first of them.
        for (std::int64_t p = 0; p < stride.words; ++p) {
            const Phase& phase = phases[static_cast<std::size_t>(p)];
            const Phase& previous = phases[static_cast<std::size_t>((p + stride.words - 1) % stride.words)];
            if (phase.rows > mostrows && previous.rows < phase.rows) {
                mostrows = phase.rows;
                const std::int64_t row = words.offset(phase.row);
                const std::int64_t first = row - 2 * stride.words * phase.before;
                best = {Unexplained::none, {stride.kind, first, row, stride.kind == TableKind::rows ? row : row - 2}};
            }
        }
    }
    return best;
}
