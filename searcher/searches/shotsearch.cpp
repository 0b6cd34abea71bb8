#include "searches/shotsearch.h"
#include "searches/tables.h"

#include "console/platform.h"
#include "formats/littleendian.h"
#include "look/romblocks.h"
#include "look/romparts.h"
#include "look/wordlook.h"
#include "searches/rowsearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

namespace {

constexpr int kSlots = int{kColours} - 1; // slots 1-15 of a window
// A window's last slot lies 30 bytes after its slot 0, 28 after its slot 1.
constexpr std::int32_t kSpan = 2 * kSlots;
constexpr std::size_t kFewestColours = 3;
// Windows kept during the pass, by the chance figure that the slices' counts
// give: a hundred times the limit, as the slices only sample the ROM.
constexpr double kKeptChance = 100 * kLargestChance;

// The chance figure of a window by the colours it holds, from each colour's
// share of the ROM's offsets: the ROM's windows x the ways to choose that
// many of the picture's colours x for each colour held the chance that 15
// words hold it. Each factor is worked out once.
class Chances {
public:
    Chances(const std::vector<double>& shares, std::int32_t size)
    {
        for (const double share : shares) {
            held_.push_back(1 - std::pow(1 - std::min(1.0, share), kSlots));
        }
        // The windows x the ways to choose k of the picture's colours, k up to
        // 16 (slots 1-15 and a colour 0 that a window lined up to hold).
        double ways = 1;
        for (std::size_t k = 0; k < ways_.size(); ++k) {
            ways_[k] = double(size) * ways;
            ways = ways * double(shares.size() - std::min(k, shares.size())) / double(k + 1);
        }
    }
    double of(const std::vector<std::size_t>& held) const
    {
        double figure = ways_[held.size()];
        for (const std::size_t c : held) {
            figure *= held_[c];
        }
        return figure;
    }
    // The same among `places` windows of the ROM in place of all of them.
    double among(const std::vector<std::size_t>& held, std::int64_t places) const
    {
        return of(held) / ways_[0] * double(places);
    }

private:
    std::vector<double> held_;
    std::array<double, kColours + 1> ways_{};
};

// The colours in order, each once.
void distinct(std::vector<std::size_t>& colours)
{
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
}

// A place of a colour of the picture, not fill.
struct Hit {
    std::int32_t offset;
    std::size_t colour;
};

// The window from `offset` on: the colours of those of `hits` (of its
// parity, in order) that stand in its slots 1-15.
Window windowof(const std::deque<Hit>& hits, std::int64_t offset)
{
    Window window;
    window.offset = offset;
    window.firstslot = kSlots + 1;
    for (const Hit& hit : hits) {
        const std::int64_t slot = (hit.offset - offset) / 2;
        if (slot >= 1 && slot <= kSlots) {
            window.held.push_back(hit.colour);
            window.firstslot = std::min(window.firstslot, static_cast<int>(slot));
            window.lastslot = static_cast<int>(slot);
        }
    }
    distinct(window.held);
    return window;
}

// Whether window `a` comes before `b`: the surer; of two as sure, the one
// lined up with the ROM's rows, then the one whose colours start in an
// earlier slot, then the earlier.
bool surer(const Window& a, const Window& b)
{
    return std::make_tuple(a.chance, !a.row, a.firstslot, a.offset) <
           std::make_tuple(b.chance, !b.row, b.firstslot, b.offset);
}

// The words looked for: those that stand for each colour of the picture,
// each word of one colour.
struct ShotWords {
    WordLook look{{}};
    std::vector<std::size_t> colourof; // of each word by index, its colour
};

// What the search of one part of the ROM found: how often each word stands
// there, and the windows kept that start or end at its hits.
struct PartWindows {
    std::vector<std::uint32_t> counts; // of each word
    std::vector<Window> kept;
};

// The offsets from `from` to before `to`, from a stream of their own; the
// hits within a window's span before and after them are looked at too, for
// the windows of the part's own hits, but counted in no part but their own.
Outcome<PartWindows, SearchProblem> searchshotpart(std::FILE* rom, std::int32_t size, const ShotWords& words,
                                                   const Chances& estimates, std::int32_t from, std::int32_t to,
                                                   const SearchWays& ways)
{
    const WordLook& look = words.look;
    PartWindows part;
    part.counts.assign(words.colourof.size(), 0);
    const auto owned = [from, to](std::int64_t offset) { return offset >= from && offset < to; };
    const auto keep = [&](Window window) {
        if (window.offset >= 0 && window.held.size() >= kFewestColours && estimates.of(window.held) < kKeptChance) {
            part.kept.push_back(std::move(window));
        }
    };
    // The hits of each parity whose windows may still grow; the windows whose
    // slot 1 holds a hit, once no later hit can be in them.
    std::array<std::deque<Hit>, 2> pending;
    const auto settle = [&](std::deque<Hit>& hits, std::int64_t before) {
        while (!hits.empty() && hits.front().offset + kSpan - 2 < before) {
            if (owned(hits.front().offset)) {
                keep(windowof(hits, std::int64_t{hits.front().offset} - 2));
            }
            hits.pop_front();
        }
    };
    const auto visit = [&](const RomBlocks& bytes, const std::uint8_t* at) {
        const std::int32_t offset = bytes.offset(at);
        std::deque<Hit>& hits = pending[static_cast<std::size_t>(offset & 1)];
        settle(hits, offset);
        hits.push_back({offset, words.colourof[look.of(wordat(at))]});
        // The window whose slot 15 holds this hit, which a surer window from
        // an earlier hit may overlap where this one does not.
        if (owned(offset)) {
            keep(windowof(hits, std::int64_t{offset} - kSpan));
        }
    };
    const Outcome<Done, SearchProblem> looked =
        lookatpart(rom, size, look, ways, from, to, kSpan, 0, part.counts, visit);
    for (std::deque<Hit>& hits : pending) {
        settle(hits, std::numeric_limits<std::int64_t>::max());
    }
    return {looked.problem, part};
}

// The ROM's bytes from `start` on, `length` of them or fewer at its end,
// and the words they hold: none before them, past them or past the ROM's end.
class RomStretch {
public:
    // False when the ROM cannot be read.
    bool read(std::FILE* rom, std::int32_t size, std::int64_t start, std::size_t length)
    {
        size_ = size;
        start_ = start;
        bytes_.assign(length, '\0');
        if (!seekto(rom, start).ok()) {
            return false;
        }
        bytes_.resize(std::fread(bytes_.data(), 1, length, rom));
        return std::ferror(rom) == 0;
    }
    std::optional<std::uint16_t> word(std::int64_t offset) const
    {
        const std::int64_t at = offset - start_;
        if (offset < 0 || at < 0 || at + 1 >= static_cast<std::int64_t>(bytes_.size()) || offset + 1 >= size_) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(getlittle(bytes_, static_cast<std::size_t>(at), 2));
    }
    const std::string& bytes() const { return bytes_; }
    std::int64_t start() const { return start_; }

private:
    std::string bytes_;
    std::int64_t start_ = 0;
    std::int32_t size_ = 0;
};

// The picture's colour that a word of the ROM is, if it is one: bit 15
// ignored, or (`flagless`) only where it is clear.
std::optional<std::size_t> colourof(const ShotWords& words, std::optional<std::uint16_t> word, bool flagless = false)
{
    if (!word || (flagless && *word > kColourBits) || !words.look.holds(*word & kColourBits)) {
        return std::nullopt;
    }
    return words.colourof[words.look.of(*word & kColourBits)];
}

// The fill that a chosen window holds too, though its figure leaves it out;
// and where the fill stands before its first colour, the window moved back
// over it, as far as it keeps the colours it holds: to the place that holds
// the most of the picture's colours in slots 1-15, then in slots 0-15 (a
// screen shows colour 0 of its backdrop), then the least moved. A row that
// starts with black or white starts where it does, not at its colour 2.
bool withfill(std::FILE* rom, std::int32_t size, const ShotWords& words, Window& window)
{
    const int room = kSlots - window.lastslot;
    RomStretch stretch;
    if (!stretch.read(rom, size, std::max<std::int64_t>(window.offset - 2 * room, 0), 2 * kPaletteBytes)) {
        return false;
    }
    // The colours of the picture in slots `first` to 15 of the window at `offset`.
    const auto colours = [&](std::int64_t offset, std::int64_t first) {
        std::vector<std::size_t> held;
        for (std::int64_t slot = first; slot < std::int64_t{kColours}; ++slot) {
            if (const std::optional<std::size_t> colour = colourof(words, stretch.word(offset + 2 * slot))) {
                held.push_back(*colour);
            }
        }
        distinct(held);
        return held;
    };
    std::int64_t best = window.offset;
    std::pair<std::size_t, std::size_t> most{colours(best, 1).size(), colours(best, 0).size()};
    for (std::int64_t offset = window.offset - 2; offset >= stretch.start(); offset -= 2) {
        const std::pair<std::size_t, std::size_t> held{colours(offset, 1).size(), colours(offset, 0).size()};
        if (held > most) {
            best = offset;
            most = held;
        }
    }
    const int moved = static_cast<int>((window.offset - best) / 2);
    window.offset = best;
    window.held = colours(best, 1);
    window.firstslot += moved;
    window.lastslot += moved;
    return true;
}

// The rows of a table looked at on either side of a window, and how far a
// window may move to line up with a table that shows in no stride.
constexpr std::int64_t kTableReach = 16 * std::int64_t{kPaletteBytes};
constexpr int kLargestShift = 2;
// The stride of 16-colour rows, in bytes.
constexpr std::int64_t kRowStride = kPaletteBytes;
constexpr std::uint16_t kBlack = 0x0000;
constexpr std::uint16_t kWhite = 0x7FFF;
// What an erased ROM's bytes read as, between its tables.
constexpr std::uint16_t kPadding = 0xFFFF;

// A window lined up with the ROM's rows: moved into the row around its
// colours on the lattice that the evidence gives (tablearound), at the row's
// own offset, `lattice` the windows known to be rows; where nothing decides
// the lattice its slots are a guess: of the places up to two words away that
// hold as many of the picture's colours (counting that of slot 0 for these),
// the one whose slot 0 holds a screen's backdrop (the most common colour of
// a picture of more colours than a row has), or a black or white word that
// starts a table (after the padding of 0xFF bytes or at the start of the
// ROM), which a screen shows as colour 0; then one a multiple of 32 bytes
// from a window chosen before; else where it is. A window moved keeps only
// what its new place holds (on the lattice, its colour 0 counted), and only
// while that is still evidence; a window that the lattice puts across two
// rows whose rows hold too little to tell is none.
enum class Lining {
    kept,
    none,
    unreadable,
};

Lining alignwindow(std::FILE* rom, std::int32_t size, const ShotWords& words, const Chances& chances, bool screen,
                 const std::vector<std::int64_t>& lattice, const std::vector<Window>& chosen, Window& window)
{
    const WordLook& look = words.look;
    const std::int64_t start = std::max<std::int64_t>(window.offset - kTableReach, 0);
    RomStretch stretch;
    if (!stretch.read(rom, size, start,
                      static_cast<std::size_t>(window.offset - start + kPaletteBytes + kTableReach))) {
        return Lining::unreadable;
    }
    const auto raw = [&stretch](std::int64_t offset) { return stretch.word(offset); };
    // The picture's colour that the word at `offset` is, if it is one: of
    // any, or of those that are evidence (no fill).
    const auto colourat = [&](std::int64_t offset, bool evidence = false) -> std::optional<std::size_t> {
        const std::optional<std::uint16_t> word = raw(offset);
        if (evidence && word && look.holds(*word & kColourBits) && look.isfill(look.of(*word & kColourBits))) {
            return std::nullopt;
        }
        return colourof(words, word);
    };
    // The picture's colours in slots 1-15 of the window at `offset`.
    const auto heldat = [&](std::int64_t offset, bool evidence) {
        std::vector<std::size_t> held;
        for (std::int64_t slot = 1; slot <= kSlots; ++slot) {
            if (const std::optional<std::size_t> colour = colourat(offset + 2 * slot, evidence)) {
                held.push_back(*colour);
            }
        }
        distinct(held);
        return held;
    };
    // Where the window's colours stand: those that are evidence, or any.
    std::vector<std::int64_t> hits;
    for (const bool evidence : {true, false}) {
        for (std::int64_t slot = 1; slot <= kSlots; ++slot) {
            if (colourat(window.offset + 2 * slot, evidence)) {
                hits.push_back(window.offset + 2 * slot);
            }
        }
        if (!hits.empty()) {
            break;
        }
    }
    Window aligned = window;
    // The colour in slot 0 of a window that moved to put it there.
    std::optional<std::size_t> opener;
    const Outcome<TableRow> row = tablearound(stretch.bytes(), start, hits, lattice);
    if (row.ok() && row.value.window >= 0) {
        aligned.offset = row.value.window;
        aligned.row = row.value;
        opener = colourat(aligned.offset, true);
    } else {
        aligned.row.reset();
        const auto startsatable = [&](std::int64_t offset) {
            const std::optional<std::uint16_t> word = raw(offset);
            const std::optional<std::uint16_t> before = raw(offset - 2);
            return word && (*word == kBlack || *word == kWhite) && (offset < 2 || (before && *before == kPadding));
        };
        const auto phased = [&](std::int64_t offset) {
            return std::any_of(chosen.begin(), chosen.end(), [offset](const Window& other) {
                return std::abs(other.offset - offset) <= kTableReach && (other.offset - offset) % kRowStride == 0;
            });
        };
        std::tuple<std::size_t, bool, bool, bool, int> best{};
        for (int shift = -kLargestShift; shift <= kLargestShift; ++shift) {
            const std::int64_t offset = window.offset + 2 * shift;
            if (offset < 0) {
                continue;
            }
            std::vector<std::size_t> held = heldat(offset, false);
            const std::optional<std::size_t> zero = colourat(offset);
            const bool opens = (screen && zero == std::size_t{0}) || startsatable(offset);
            if (opens && zero) {
                held.push_back(*zero);
                distinct(held);
            }
            const std::tuple<std::size_t, bool, bool, bool, int> score{held.size(), opens, phased(offset), shift == 0,
                                                                       -std::abs(shift)};
            if (score > best) {
                best = score;
                aligned.offset = offset;
                opener = opens ? zero : std::nullopt;
            }
        }
    }
    if (aligned.offset == window.offset) {
        window.row = aligned.row;
        return Lining::kept;
    }
    std::vector<std::size_t> evidence = heldat(aligned.offset, true);
    if (opener && colourat(aligned.offset, true)) {
        evidence.push_back(*opener);
        distinct(evidence);
    }
    aligned.held = heldat(aligned.offset, false);
    aligned.chance = chances.of(evidence);
    aligned.firstslot = kSlots + 1;
    aligned.lastslot = 0;
    for (std::int64_t slot = 1; slot <= kSlots; ++slot) {
        if (colourat(aligned.offset + 2 * slot)) {
            aligned.firstslot = std::min(aligned.firstslot, static_cast<int>(slot));
            aligned.lastslot = static_cast<int>(slot);
        }
    }
    if (evidence.size() >= kFewestColours && aligned.chance < kLargestChance) {
        window = aligned;
        return Lining::kept;
    }
    return aligned.row ? Lining::none : Lining::kept;
}

// A row that the picture holds whole: every slot 1-15 of the window at
// `offset` is one of the picture's colours (bit 15 clear), of several
// colours. Of two that overlap, the row is the one of more colours in slots
// 0-15, then of more slots that hold them: slot 0 too.
struct WholeRow {
    std::int64_t offset;
    std::pair<std::size_t, int> holds; // colours, slots
};
constexpr std::size_t kFewestWholeColours = 6;

// The rows held whole whose slots 1-15 overlap those of `window`; false
// when the ROM cannot be read.
bool wholerows(std::FILE* rom, std::int32_t size, const ShotWords& words, const Window& window,
               std::vector<WholeRow>& rows)
{
    const std::int64_t start = std::max<std::int64_t>(window.offset - kSpan, 0);
    RomStretch stretch;
    if (!stretch.read(rom, size, start, static_cast<std::size_t>(window.offset + kSpan - start) + kPaletteBytes)) {
        return false;
    }
    const auto colourat = [&](std::int64_t offset) { return colourof(words, stretch.word(offset), true); };
    for (std::int64_t offset = window.offset - kSpan + 2; offset < window.offset + kSpan; offset += 2) {
        std::vector<std::size_t> held;
        for (std::int64_t slot = 1; slot <= kSlots && offset >= 0; ++slot) {
            const std::optional<std::size_t> colour = colourat(offset + 2 * slot);
            if (!colour) {
                break;
            }
            held.push_back(*colour);
        }
        const bool whole = held.size() == std::size_t{kSlots};
        const std::optional<std::size_t> zero = colourat(offset);
        distinct(held);
        if (whole && held.size() >= kFewestWholeColours) {
            if (zero) {
                held.push_back(*zero);
                distinct(held);
            }
            rows.push_back({offset, {held.size(), kSlots + (zero ? 1 : 0)}});
        }
    }
    return true;
}

// Of the rows held whole, those that overlap none that holds as much or
// more: their offsets.
std::vector<std::int64_t> pinningrows(std::vector<WholeRow> rows)
{
    std::sort(rows.begin(), rows.end(), [](const WholeRow& a, const WholeRow& b) { return a.offset < b.offset; });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const WholeRow& a, const WholeRow& b) { return a.offset == b.offset; }),
               rows.end());
    std::vector<std::int64_t> pins;
    for (const WholeRow& row : rows) {
        const bool rivalled = std::any_of(rows.begin(), rows.end(), [&row](const WholeRow& other) {
            return other.offset != row.offset && (other.offset - row.offset) % 2 == 0 &&
                   std::abs(other.offset - row.offset) < kSpan && other.holds >= row.holds;
        });
        if (!rivalled) {
            pins.push_back(row.offset);
        }
    }
    return pins;
}

// The rows of `tables` that hold 3 or more of the picture's colours, fill
// among them, in slots 1-15, where chance would not put them among the
// tables' rows: the surest first.
Outcome<std::vector<Window>> tablewindows(std::FILE* rom, std::int32_t size, const ShotWords& words,
                                          const Chances& chances, std::vector<TableRow> tables)
{
    std::sort(tables.begin(), tables.end(), [](const TableRow& a, const TableRow& b) {
        return std::make_pair(a.first, a.kind) < std::make_pair(b.first, b.kind);
    });
    tables.erase(std::unique(tables.begin(), tables.end(),
                             [](const TableRow& a, const TableRow& b) { return a.first == b.first && a.kind == b.kind; }),
                 tables.end());
    std::int64_t places = 0;
    for (const TableRow& table : tables) {
        places += table.rows;
    }
    std::vector<Window> found;
    for (const TableRow& table : tables) {
        for (int r = 0; r < table.rows; ++r) {
            Window window;
            window.row = table.rowat(r);
            window.offset = window.row->window;
            RomStretch stretch;
            if (!stretch.read(rom, size, window.offset, kPaletteBytes)) {
                return {Unexplained::failed, {}};
            }
            window.firstslot = kSlots + 1;
            for (int slot = 1; slot <= kSlots; ++slot) {
                if (const std::optional<std::size_t> colour = colourof(words, stretch.word(window.offset + 2 * slot))) {
                    window.held.push_back(*colour);
                    window.firstslot = std::min(window.firstslot, slot);
                    window.lastslot = slot;
                }
            }
            distinct(window.held);
            window.chance = chances.among(window.held, places);
            if (window.held.size() >= kFewestColours && window.chance < kLargestChance) {
                found.push_back(std::move(window));
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), surer);
    return {Unexplained::none, found};
}

} // namespace

Outcome<ShotFinding, SearchProblem> findwindows(std::FILE* rom, std::int32_t size,
                                                const std::vector<std::vector<std::uint16_t>>& colours,
                                                const RomOpener& reopen, const SearchWays& ways,
                                                const Lattice& around)
{
    // Each word of the first colour that it stands for.
    ShotWords words;
    std::vector<std::uint16_t> list;
    std::vector<bool> listed(std::size_t{kColourBits} + 1, false);
    for (std::size_t c = 0; c < colours.size(); ++c) {
        for (const std::uint16_t word : colours[c]) {
            if (!listed[word]) {
                listed[word] = true;
                list.push_back(word);
                words.colourof.push_back(c);
            }
        }
    }
    words.look = WordLook(list);
    const WordLook& look = words.look;
    // The words' shares of the slices, at least one place each, for the
    // windows kept during the pass (each colour's, its words' together), and
    // the fill.
    const Outcome<SliceCounts> slices = countslices(rom, size, look, list.size());
    if (!slices.ok()) {
        return {SearchProblem::unreadable, {}};
    }
    std::vector<double> shares(colours.size(), 0);
    for (std::size_t w = 0; w < list.size(); ++w) {
        shares[words.colourof[w]] += double(std::max<std::uint32_t>(slices.value.seen[w], 1)) /
                                     double(std::max<std::size_t>(slices.value.positions, 1));
    }
    words.look.choosefill(slices.value.seen, slices.value.positions, std::vector<bool>(list.size(), true));
    const Chances estimates(shares, size);

    std::vector<Outcome<PartWindows, SearchProblem>> parts = searchinparts<Outcome<PartWindows, SearchProblem>>(
        rom, size, reopen, ways.parts, [&](std::FILE* stream, std::int32_t from, std::int32_t to) {
            return searchshotpart(stream, size, words, estimates, from, to, ways);
        });
    const Outcome<std::vector<std::uint32_t>, SearchProblem> counted = addcounts(parts);
    if (!counted.ok()) {
        return {counted.problem, {}};
    }
    const std::vector<std::uint32_t>& counts = counted.value;
    std::vector<Window> kept;
    for (auto& part : parts) {
        std::move(part.value.kept.begin(), part.value.kept.end(), std::back_inserter(kept));
    }
    std::fill(shares.begin(), shares.end(), 0.0);
    for (std::size_t w = 0; w < list.size(); ++w) {
        shares[words.colourof[w]] += double(counts[w]) / double(std::max(size, 1));
    }
    const Chances chances(shares, size);
    std::vector<Window> candidates;
    for (Window& window : kept) {
        window.chance = chances.of(window.held);
        if (window.chance < kLargestChance) {
            candidates.push_back(std::move(window));
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), surer);
    // A window is kept from its first hit and from its last: once is enough.
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Window& a, const Window& b) { return a.offset == b.offset; }),
                     candidates.end());
    // Each window with the fill it holds; the rows held whole around them,
    // which pin the lattice of the rows around; then each lined up with the ROM's
    // rows and kept unless it overlaps a surer one: a window across two rows
    // of a table becomes the row of most of its colours, and the other's own
    // window is kept too.
    std::vector<WholeRow> whole;
    for (Window& window : candidates) {
        if (!withfill(rom, size, words, window) || !wholerows(rom, size, words, window, whole)) {
            return {SearchProblem::unreadable, {}};
        }
    }
    Lattice lattice{pinningrows(whole), {}};
    std::vector<std::int64_t> pins = lattice.rows;
    pins.insert(pins.end(), around.rows.begin(), around.rows.end());
    std::vector<Window> chosen;
    const bool screen = colours.size() > kColours;
    for (Window& window : candidates) {
        const Lining lined = alignwindow(rom, size, words, chances, screen, pins, chosen, window);
        if (lined == Lining::unreadable) {
            return {SearchProblem::unreadable, {}};
        }
        if (lined == Lining::none) {
            continue;
        }
        const auto overlaps = [&window](const Window& better) {
            return (better.offset - window.offset) % 2 == 0 && std::abs(better.offset - window.offset) < kSpan;
        };
        if (std::none_of(chosen.begin(), chosen.end(), overlaps)) {
            chosen.push_back(std::move(window));
        }
    }
    if (chosen.empty() && !around.tables.empty()) {
        Outcome<std::vector<Window>> rows = tablewindows(rom, size, words, chances, around.tables);
        if (!rows.ok()) {
            return {SearchProblem::unreadable, {}};
        }
        chosen = std::move(rows.value);
    }
    std::stable_sort(chosen.begin(), chosen.end(), surer);
    std::vector<bool> common(colours.size(), false);
    for (std::size_t w = 0; w < list.size(); ++w) {
        common[words.colourof[w]] = common[words.colourof[w]] || look.isfill(w);
    }
    for (const Window& window : chosen) {
        if (window.row) {
            lattice.rows.push_back(window.offset);
            if (window.row->rows > 0) {
                lattice.tables.push_back(*window.row);
            }
        }
    }
    std::vector<Window> covering = coveringwindows(chosen);
    return {SearchProblem::none, {std::move(chosen), std::move(covering), std::move(common), std::move(lattice)}};
}

std::vector<Window> coveringwindows(const std::vector<Window>& windows)
{
    std::vector<Window> chosen;
    std::vector<bool> held;
    for (const Window& window : windows) {
        for (const std::size_t c : window.held) {
            held.resize(std::max(held.size(), c + 1), false);
        }
    }
    for (;;) {
        const Window* best = nullptr;
        std::size_t adds = 0;
        for (const Window& window : windows) {
            const auto added = static_cast<std::size_t>(
                std::count_if(window.held.begin(), window.held.end(), [&held](std::size_t c) { return !held[c]; }));
            if (added > adds) {
                best = &window;
                adds = added;
            }
        }
        if (best == nullptr) {
            return chosen;
        }
        for (const std::size_t c : best->held) {
            held[c] = true;
        }
        chosen.push_back(*best);
    }
}
