/*
 * Looks in a ROM for places where several of the given colours stand close together, and ranks
 * them by how likely chance alone would put them there. A sample of slices gives rough colour
 * shares, one pass over the ROM slides a 15-word window along each parity and keeps the promising
 * ones, and the exact counts from that pass then decide which stay. Of windows that overlap, the
 * best ranked survives. A second function picks greedily from such a list until no window brings a
 * new colour.
 */
#include "shotsearch.h"

#include "rowsearch.h"
#include "romblocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace {

constexpr std::size_t kWords = std::size_t{1} << 15;
constexpr int kSlots = int{kColours} - 1; // slots 1-15 of a window
// A window's last slot lies 30 bytes after its slot 0.
constexpr std::int32_t kSpan = 2 * kSlots;
constexpr std::size_t kFewestColours = 3;
// Windows kept during the pass, by the chance figure that the slices' counts
// give: a hundred times the limit, as the slices only sample the ROM.
constexpr double kKeptChance = 100 * kLargestChance;
// Stands both for a word that is none of the sought colours and for a ring place not yet filled,
// so push() can skip either alike.
constexpr std::int16_t kNoColour = -1;

std::uint16_t wordat(const std::uint8_t* at) { return static_cast<std::uint16_t>((at[0] | at[1] << 8) & kColourBits); }

// The ways to choose k of n.
double choices(std::size_t n, std::size_t k)
{
    // Multiplies and divides in turn: 3 of 15 gives 15, then 15 * 14 / 2 = 105, then 105 * 13 / 3
    // = 455.
    double ways = 1;
    for (std::size_t i = 0; i < k; ++i) {
        ways = ways * double(n - i) / double(i + 1);
    }
    return ways;
}

// The chance figure of a window holding `held`, from each colour's share of
// the ROM's offsets.
double chanceof(const std::vector<std::size_t>& held, const std::vector<double>& shares, std::size_t colours,
                std::int32_t size)
{
    double figure = double(size) * choices(colours, held.size());
    for (const std::size_t c : held) {
        // The chance that at least one of 15 slots holds the colour: a share of 0.01 gives 1 -
        // 0.99^15, about 0.14. A share of zero would make the whole figure zero.
        figure *= 1 - std::pow(1 - std::min(1.0, shares[c]), kSlots);
    }
    return figure;
}

// The colours of the 15 slots of the window being looked at, at one parity:
// the ring of the last 15 words' colours and how often each colour stands
// among them.
struct Slots {
    std::array<std::int16_t, kSlots> ring;
    std::size_t next = 0;
    std::vector<std::uint8_t> times;
    // Equals the number of nonzero entries in `times`; push() keeps it so, which spares a recount
    // at each offset.
    std::size_t distinct = 0;

    explicit Slots(std::size_t colours) : times(colours, 0) { ring.fill(kNoColour); }
    void push(std::int16_t colour)
    {
        const std::int16_t leaving = ring[next];
        // The leaving word is taken out before the new one is counted, so a colour that leaves and
        // enters at once ends with `distinct` unchanged.
        if (leaving != kNoColour && --times[static_cast<std::size_t>(leaving)] == 0) {
            --distinct;
        }
        if (colour != kNoColour && times[static_cast<std::size_t>(colour)]++ == 0) {
            ++distinct;
        }
        ring[next] = colour;
        next = (next + 1) % ring.size();
    }
    // The window's colours and their first and last slot: slot 1 is the
    // oldest word.
    Window window(std::int64_t offset) const
    {
        Window found;
        found.offset = offset;
        found.firstslot = kSlots + 1;
        for (int slot = 1; slot <= kSlots; ++slot) {
            // After a push, `next` is the place to be overwritten next, hence the oldest word.
            // With next = 4, slot 1 reads place 4 and slot 15 reads place 3, the one just written.
            const std::int16_t colour = ring[(next + static_cast<std::size_t>(slot) - 1) % ring.size()];
            if (colour == kNoColour) {
                continue;
            }
            found.held.push_back(static_cast<std::size_t>(colour));
            found.firstslot = std::min(found.firstslot, slot);
            found.lastslot = slot;
        }
        // Sorted and without repeats, so chanceof() weighs each colour once however many slots it
        // fills.
        std::sort(found.held.begin(), found.held.end());
        found.held.erase(std::unique(found.held.begin(), found.held.end()), found.held.end());
        return found;
    }
};

} // namespace

Outcome<std::vector<Window>, ScanProblem> findwindows(std::FILE* rom, std::int32_t size,
                                                      const std::vector<std::uint16_t>& colours, std::size_t block)
{
    std::vector<std::int16_t> index(kWords, kNoColour);
    for (std::size_t c = 0; c < colours.size(); ++c) {
        // Each colour must be below kWords, as it is used as an index unchecked. Of equal colours
        // the last one's number stands.
        index[colours[c]] = static_cast<std::int16_t>(c);
    }
    // The colours' shares of the slices, at least one place each, for the
    // windows kept during the pass.
    std::vector<double> shares(colours.size(), 0);
    std::size_t positions = 0;
    if (!lookatslices(rom, size, [&](const std::uint8_t* bytes, std::size_t length) {
            for (std::size_t p = 0; p + 1 < length; ++p) {
                const std::int16_t c = index[wordat(bytes + p)];
                if (c != kNoColour) {
                    shares[static_cast<std::size_t>(c)] += 1;
                }
            }
            positions += length - 1;
        })) {
        return {ScanProblem::unreadable, {}};
    }
    for (double& share : shares) {
        // A colour that the slices missed counts as seen once; with a share of zero, each window
        // holding it would pass the limit below.
        share = std::max(share, 1.0) / double(std::max<std::size_t>(positions, 1));
    }

    std::vector<std::uint32_t> counts(colours.size(), 0);
    std::vector<Window> kept;
    // One ring for even and one for odd offsets. They live outside the block loop, so a window
    // that crosses a block's border is still seen whole.
    std::array<Slots, 2> slots{Slots(colours.size()), Slots(colours.size())};
    RomBlocks bytes(rom, std::min(block, static_cast<std::size_t>(size) + 1));
    std::int32_t p = 0;
    while (p + 1 < size) {
        if (!bytes.advance(p)) {
            return {ScanProblem::unreadable, {}};
        }
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(size - 1, bytes.endofwholewindows()));
        for (; p < end; ++p) {
            const std::int16_t colour = index[wordat(bytes.at(p))];
            if (colour != kNoColour) {
                ++counts[static_cast<std::size_t>(colour)];
            }
            Slots& parity = slots[static_cast<std::size_t>(p & 1)];
            parity.push(colour);
            // The window whose slot 15 is this word.
            const std::int64_t offset = std::int64_t{p} - kSpan;
            // Below offset 0 the ring isn't full yet: the first window of the even parity comes at
            // p = 30. The cheap count of distinct colours goes first, as building a window costs
            // more.
            if (offset >= 0 && parity.distinct >= kFewestColours) {
                Window window = parity.window(offset);
                if (chanceof(window.held, shares, colours.size(), size) < kKeptChance) {
                    kept.push_back(std::move(window));
                }
            }
        }
    }
    for (std::size_t c = 0; c < colours.size(); ++c) {
        shares[c] = double(counts[c]) / double(std::max(size, 1));
    }
    std::vector<Window> candidates;
    for (Window& window : kept) {
        window.chance = chanceof(window.held, shares, colours.size(), size);
        if (window.chance < kLargestChance) {
            candidates.push_back(std::move(window));
        }
    }
    // Neighbouring windows often hold the same colours and so tie on chance. If those at 100, 102
    // and 104 have first slots 3, 2 and 1, the one at 104 leads.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Window& a, const Window& b) {
        return std::make_tuple(a.chance, a.firstslot, a.offset) < std::make_tuple(b.chance, b.firstslot, b.offset);
    });
    std::vector<Window> chosen;
    for (Window& window : candidates) {
        const auto overlaps = [&window](const Window& better) {
            // Slots 1-15 cover offset + 2 to offset + 30, so windows of one parity share a word
            // when less than 30 bytes apart: 28 apart they share one, 30 apart none.
            return (better.offset - window.offset) % 2 == 0 && std::abs(better.offset - window.offset) < kSpan;
        };
        if (std::none_of(chosen.begin(), chosen.end(), overlaps)) {
            chosen.push_back(std::move(window));
        }
    }
    return {ScanProblem::none, chosen};
}

// Each round takes the window that adds the most colours not yet held. Sets {0,1,2}, {2,3,4,5} and
// {0,1} give the second, then the first. The result is in the order of picking.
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
            // Strictly more, so a tie goes to the earlier window, and one that adds nothing is
            // never picked. Each round thus adds a colour, which makes the loop end.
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
