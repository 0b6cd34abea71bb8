/*
 * Converts between 5-bit and 8-bit channels by table lookup. levelsofwidening makes a 32-entry
 * table for each channel of a widening, and narrowingof turns such a table round into 256-entry
 * tables of the nearest level and of exact hits. levels and narrowings keep these in
 * function-local statics, filled on first use and constant afterwards; narrowings is built from
 * levels. The public functions index those tables and leave packing and unpacking of words to
 * encode and channels.
 */
#include "colour/widening.h"

#include <cstdlib>

namespace {

// Copies the top three bits into the low three, so that 31 gives 248 | 7 = 255 and 16 gives 128 |
// 4 = 132.
constexpr std::uint8_t replicated(int c) { return static_cast<std::uint8_t>(c << 3 | c >> 2); }

// Widens in two steps, 5 to 6 bits and 6 to 8. For 16, g6 is 32 | 1 = 33 and the result 132 | 2 =
// 134, where replicated gives 132.
constexpr std::uint8_t sixbitgreen(int c)
{
    const int g6 = c << 1 | c >> 4;
    return static_cast<std::uint8_t>(g6 << 2 | g6 >> 4);
}

// bsnes' gamma 1.5: v16 = v8 << 8 | v8 of the replicated value, then below
// 32768 the truncation of 32767 x (v16 / 32767) ^ 1.5; the high byte.
constexpr ChannelLevels kGamma = {0,   2,   5,   10,  16,  23,  30,  38,  47,  56,  66,  75,  87,  98,  109, 121,
                                  132, 140, 148, 156, 165, 173, 181, 189, 198, 206, 214, 222, 231, 239, 247, 255};
// The gamma ramp of bsnes-plus and bsnes.
constexpr ChannelLevels kGammaRamp = {0,   1,   3,   6,   10,  15,  21,  28,  36,  45,  55,  66,  78,  91,  105, 120,
                                      136, 144, 152, 160, 168, 176, 184, 192, 200, 208, 216, 224, 232, 240, 248, 255};

ChannelLevels levelsof(std::uint8_t (*widen)(int))
{
    ChannelLevels levels{};
    for (std::size_t c = 0; c < kLevels; ++c) {
        levels[c] = widen(static_cast<int>(c));
    }
    return levels;
}

// Of one channel of a widening: the level whose value is nearest each 8-bit
// value (the lower on a tie), and whether the value is that level's.
struct Narrowing {
    std::array<std::uint8_t, 256> nearest{};
    std::array<bool, 256> exact{};
};

// Every widening's levels rise from level to level, so the nearest level
// never falls as the value rises: one walk up the levels finds them all.
Narrowing narrowingof(const ChannelLevels& levels)
{
    Narrowing narrowing;
    const auto distance = [&levels](std::size_t c, int value) { return std::abs(levels[c] - value); };
    std::size_t best = 0;
    for (int value = 0; value < 256; ++value) {
        // `best` carries over from one value to the next. The strict comparison keeps the lower
        // level on a tie: with levels 0 and 8, value 4 stays at level 0 and 5 moves to level 1.
        // Levels must rise strictly, since two equal neighbours are equally near and would stop
        // the walk there.
        while (best + 1 < kLevels && distance(best + 1, value) < distance(best, value)) {
            ++best;
        }
        narrowing.nearest[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(best);
        // With c << 3, value 255 has nearest level 31 but is not exact, because that level's value
        // is 248.
        narrowing.exact[static_cast<std::size_t>(value)] = levels[best] == value;
    }
    return narrowing;
}

std::array<ChannelLevels, 3> levelsofwidening(Widening widening)
{
    const ChannelLevels replication = levelsof(replicated);
    switch (widening) {
    case Widening::shifted: {
        const ChannelLevels shifted = levelsof([](int c) { return static_cast<std::uint8_t>(c << 3); });
        return {shifted, shifted, shifted};
    }
    case Widening::rgb565:
        return {replication, levelsof(sixbitgreen), replication};
    case Widening::gamma:
        return {kGamma, kGamma, kGamma};
    case Widening::gammaramp:
        return {kGammaRamp, kGammaRamp, kGammaRamp};
    case Widening::replicated:
        break;
    }
    return {replication, replication, replication};
}

// Of each widening, red's, green's and blue's levels, made once.
const std::array<ChannelLevels, 3>& levels(Widening widening)
{
    // The table is indexed by the enumerator's number, so the enumerators must run from 0 without
    // gaps and kWidenings must count them. Within this function kLevels names this table, not the
    // level count.
    static const std::array<std::array<ChannelLevels, 3>, kWidenings> kLevels = [] {
        std::array<std::array<ChannelLevels, 3>, kWidenings> all{};
        for (std::size_t w = 0; w < kWidenings; ++w) {
            all[w] = levelsofwidening(static_cast<Widening>(w));
        }
        return all;
    }();
    return kLevels[static_cast<std::size_t>(widening)];
}

// Of each widening, red's, green's and blue's narrowing, made once.
const std::array<Narrowing, 3>& narrowings(Widening widening)
{
    // Calls levels while being filled, so the level tables are complete before the first narrowing
    // is made.
    static const std::array<std::array<Narrowing, 3>, kWidenings> kNarrowings = [] {
        std::array<std::array<Narrowing, 3>, kWidenings> all{};
        for (std::size_t w = 0; w < kWidenings; ++w) {
            for (std::size_t channel = 0; channel < 3; ++channel) {
                all[w][channel] = narrowingof(levels(static_cast<Widening>(w))[channel]);
            }
        }
        return all;
    }();
    return kNarrowings[static_cast<std::size_t>(widening)];
}

} // namespace

Rgb widened(ColourWord word, Widening widening)
{
    const std::array<ChannelLevels, 3>& channel = levels(widening);
    // channels masks each channel to 0-31, which keeps the lookups below within the 32 levels.
    const Rgb5 colour = channels(word);
    return {channel[0][colour.red], channel[1][colour.green], channel[2][colour.blue]};
}

// Several widenings can explain one colour: black is level 0 in all five, and white is level 31 in
// each but shifted, whose top value is 248.
bool explains(Rgb colour, Widening widening)
{
    const std::array<Narrowing, 3>& channels = narrowings(widening);
    return channels[0].exact[colour.red] && channels[1].exact[colour.green] && channels[2].exact[colour.blue];
}

std::array<std::size_t, kWidenings> explainedpixels(const std::vector<ColourCount>& colours)
{
    std::array<std::size_t, kWidenings> explained{};
    for (std::size_t w = 0; w < kWidenings; ++w) {
        for (const ColourCount& colour : colours) {
            // A colour's pixels are added to each widening that explains it, so the five counts
            // overlap and may sum to more than the pixels given.
            explained[w] += explains(colour.colour, static_cast<Widening>(w)) ? colour.pixels : 0;
        }
    }
    return explained;
}

ColourWord narrowed(Rgb colour, Widening widening)
{
    const std::array<Narrowing, 3>& channels = narrowings(widening);
    return encode(
        Rgb5{channels[0].nearest[colour.red], channels[1].nearest[colour.green], channels[2].nearest[colour.blue]});
}

// The word itself comes first, without bit 15, then up to 26 neighbours. Levels at the ends of the
// range have fewer: black yields 8 words, itself and 7 others.
std::vector<std::uint16_t> withinalevel(ColourWord word)
{
    const Rgb5 colour = channels(word);
    std::vector<std::uint16_t> words{word.colour().value};
    const auto near = [](std::uint8_t level, int step) {
        // Reckoned as int, so that level 0 with step -1 gives -1 and is rejected instead of
        // wrapping to 255.
        const int next = level + step;
        return next >= 0 && next < int{kLevels};
    };
    for (int red = -1; red <= 1; ++red) {
        for (int green = -1; green <= 1; ++green) {
            for (int blue = -1; blue <= 1; ++blue) {
                // The step of 0, 0, 0 is left out because the word is already in the list.
                if ((red != 0 || green != 0 || blue != 0) && near(colour.red, red) && near(colour.green, green) &&
                    near(colour.blue, blue)) {
                    words.push_back(encode(Rgb5{static_cast<std::uint8_t>(colour.red + red),
                                                static_cast<std::uint8_t>(colour.green + green),
                                                static_cast<std::uint8_t>(colour.blue + blue)})
                                        .value);
                }
            }
        }
    }
    return words;
}
