// Colours as the tools meet them: 8-bit red, green and blue channels in
// palette.bmp and the palette files, and SNES colour words in ROM images.
//
// An SNES colour word is 16 bits, stored low byte first:
//   bits 0-4    red      low byte, bits 0-4
//   bits 5-9    green    low byte, bits 5-7, and high byte, bits 0-1
//   bits 10-14  blue     high byte, bits 2-6
//   bit 15      unused: written as 0, ignored when read
// Into a word an 8-bit channel keeps its top five bits; out of a word a
// 5-bit channel becomes c x 8, so 31 gives 248, not 255.
#pragma once

#include <cstdint>

// A colour of three channels of `Bits` bits each.
template <int Bits> struct Channels {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(Channels a, Channels b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    friend constexpr bool operator!=(Channels a, Channels b) { return !(a == b); }
};

// 8-bit channels, 0 to 255.
using Rgb = Channels<8>;
// 5-bit channels, 0 to 31, as a colour word holds them.
using Rgb5 = Channels<5>;

inline constexpr std::uint16_t kColourBits = 0x7FFF;
inline constexpr std::uint8_t kChannel5Mask = 0x1F;
inline constexpr int kGreenShift = 5;
inline constexpr int kBlueShift = 10;
// Between 8-bit and 5-bit channels.
inline constexpr int kChannelShift = 3;

// An SNES colour word as stored, bit 15 included.
struct ColourWord {
    std::uint16_t value = 0;

    static constexpr ColourWord frombytes(std::uint8_t low, std::uint8_t high)
    {
        return {static_cast<std::uint16_t>(low | high << 8)};
    }
    constexpr std::uint8_t low() const { return static_cast<std::uint8_t>(value); }
    constexpr std::uint8_t high() const { return static_cast<std::uint8_t>(value >> 8); }
    // The word without bit 15: the colour alone.
    constexpr ColourWord colour() const { return {static_cast<std::uint16_t>(value & kColourBits)}; }

    friend constexpr bool operator==(ColourWord a, ColourWord b) { return a.value == b.value; }
    friend constexpr bool operator!=(ColourWord a, ColourWord b) { return !(a == b); }
};

// Whether two words hold the same colour, bit 15 ignored.
constexpr bool samecolour(ColourWord a, ColourWord b) { return a.colour() == b.colour(); }

// The top five bits of each channel.
constexpr Rgb5 reduce(Rgb colour)
{
    return {static_cast<std::uint8_t>(colour.red >> kChannelShift),
            static_cast<std::uint8_t>(colour.green >> kChannelShift),
            static_cast<std::uint8_t>(colour.blue >> kChannelShift)};
}

// Each 5-bit channel times 8.
constexpr Rgb expand(Rgb5 colour)
{
    return {static_cast<std::uint8_t>(colour.red << kChannelShift),
            static_cast<std::uint8_t>(colour.green << kChannelShift),
            static_cast<std::uint8_t>(colour.blue << kChannelShift)};
}

// The word of a colour, bit 15 clear. Only the low five bits of each channel count.
constexpr ColourWord encode(Rgb5 colour)
{
    return {static_cast<std::uint16_t>((colour.red & kChannel5Mask) | (colour.green & kChannel5Mask) << kGreenShift |
                                       (colour.blue & kChannel5Mask) << kBlueShift)};
}

constexpr ColourWord encode(Rgb colour) { return encode(reduce(colour)); }

// The 5-bit channels of a word; bit 15 takes no part.
constexpr Rgb5 channels(ColourWord word)
{
    return {static_cast<std::uint8_t>(word.value & kChannel5Mask),
            static_cast<std::uint8_t>(word.value >> kGreenShift & kChannel5Mask),
            static_cast<std::uint8_t>(word.value >> kBlueShift & kChannel5Mask)};
}

constexpr Rgb decode(ColourWord word) { return expand(channels(word)); }
