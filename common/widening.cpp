/*
 * Turns 5-bit colour levels into 8-bit values by several rules and finds the way back.
 * widenedlevels gives one table of levels for each channel, and explains and narrowed both work
 * from these tables, so a rule changed there changes the test and the conversion alike. Both rest
 * on nearestlevel, one asking whether the nearest level is exact, the other taking it as it is.
 * withinalevel uses no table: it steps through the neighbours of a colour word.
 */
#include "widening.h"

#include <cstdlib>

namespace {

// The top three bits are repeated below the five, so the range reaches both ends: 16 becomes 128 +
// 4 = 132, and 31 becomes 248 + 7 = 255.
constexpr std::uint8_t replicated(int c) { return static_cast<std::uint8_t>(c << 3 | c >> 2); }

constexpr std::uint8_t sixbitgreen(int c)
{
    // Green goes through six bits first, so it can differ from red and blue of the same level: 16
    // becomes 33 in six bits and then 132 + 2 = 134, where replicated gives 132.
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

// The level whose value is nearest `value`, the lower on a tie.
int nearestlevel(const ChannelLevels& levels, std::uint8_t value)
{
    int best = 0;
    for (int c = 1; c < int{kLevels}; ++c) {
        // The strict comparison keeps the earlier level on a tie: with the shifted table, 4 lies
        // as far from 0 as from 8 and gives level 0. The subtraction is done in int, so a negative
        // difference doesn't wrap.
        if (std::abs(levels[static_cast<std::size_t>(c)] - value) <
            std::abs(levels[static_cast<std::size_t>(best)] - value)) {
            best = c;
        }
    }
    return best;
}

bool islevel(const ChannelLevels& levels, std::uint8_t value)
{
    return levels[static_cast<std::size_t>(nearestlevel(levels, value))] == value;
}

} // namespace

std::array<ChannelLevels, 3> widenedlevels(Widening widening)
{
    const ChannelLevels replication = levelsof(replicated);
    switch (widening) {
    case Widening::shifted: {
        // Without a capture the lambda converts to the function pointer that levelsof takes. The
        // low three bits stay 0, so the brightest value is 248.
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

// All three channels must hit a level exactly. Red 255 with green and blue 0 fits every widening
// but shifted, whose top level is 248; black fits them all.
bool explains(Rgb colour, Widening widening)
{
    const std::array<ChannelLevels, 3> levels = widenedlevels(widening);
    return islevel(levels[0], colour.red) && islevel(levels[1], colour.green) && islevel(levels[2], colour.blue);
}

std::array<std::size_t, kWidenings> explainedpixels(const std::vector<ColourCount>& colours)
{
    std::array<std::size_t, kWidenings> explained{};
    for (std::size_t w = 0; w < kWidenings; ++w) {
        for (const ColourCount& colour : colours) {
            // Counts pixels, not distinct colours, and a pixel counts for each widening that fits
            // it, so the sums may overlap. The cast needs the enumerators to run from 0 without
            // gaps.
            explained[w] += explains(colour.colour, static_cast<Widening>(w)) ? colour.pixels : 0;
        }
    }
    return explained;
}

// Takes any colour, also one that the widening doesn't explain: shifted, 255 goes to level 31.
ColourWord narrowed(Rgb colour, Widening widening)
{
    const std::array<ChannelLevels, 3> levels = widenedlevels(widening);
    return encode(Rgb5{static_cast<std::uint8_t>(nearestlevel(levels[0], colour.red)),
                       static_cast<std::uint8_t>(nearestlevel(levels[1], colour.green)),
                       static_cast<std::uint8_t>(nearestlevel(levels[2], colour.blue))});
}

std::vector<std::uint16_t> withinalevel(ColourWord word)
{
    const Rgb5 colour = channels(word);
    // The word itself comes first and the loops skip the step 0, 0, 0, so it isn't added twice. An
    // inner colour gives 27 words, black only 8.
    std::vector<std::uint16_t> words{word.colour().value};
    const auto near = [](std::uint8_t level, int step) {
        const int next = level + step;
        // Checked before the casts to std::uint8_t below, where a level of -1 would turn into 255.
        return next >= 0 && next < int{kLevels};
    };
    for (int red = -1; red <= 1; ++red) {
        for (int green = -1; green <= 1; ++green) {
            for (int blue = -1; blue <= 1; ++blue) {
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
