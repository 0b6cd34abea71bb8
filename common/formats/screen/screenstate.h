// What the console draws its picture from, as a savestate keeps it: video
// RAM (64 KiB, word w low byte first at 2w), the object table (544 bytes:
// 4 bytes an object, X's low 8 bits, Y, tile, attributes vhoopppN; then 2
// bits an object, bit 0 X's bit 8, bit 1 the large size), the colour memory
// (256 words) and the PPU's registers, each as the byte the game wrote.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct PpuRegisters {
    std::uint8_t inidisp = 0;            // $2100: bit 7 forced blank, bits 0-3 brightness
    std::uint8_t obsel = 0;              // $2101: bits 5-7 sizes, 3-4 name select, 0-2 name base
    std::uint8_t bgmode = 0;             // $2105: bits 0-2 mode, 3 BG3 priority, 4-7 16x16 tiles of BG1-4
    std::uint8_t mosaic = 0;             // $2106: bits 4-7 size - 1, bits 0-3 BG1-4 enabled
    std::array<std::uint8_t, 4> bgsc{};  // $2107-$210A: bits 2-6 map base (1 K-word steps), 0-1 size
    std::array<std::uint8_t, 2> bgnba{}; // $210B-$210C: a nibble a BG, tile base in 4 K-word steps
    std::array<std::uint16_t, 4> hofs{};
    std::array<std::uint16_t, 4> vofs{};
    std::uint8_t m7sel = 0;               // $211A: bit 7 large map, 6 tile 0 outside it, 1 v-flip, 0 h-flip
    std::array<std::int16_t, 4> matrix{}; // $211B-$211E: M7A-M7D, 8.8 fixed point
    std::int16_t m7x = 0;                 // $211F-$2120: the centre, 13 bits signed
    std::int16_t m7y = 0;
    std::int16_t m7hofs = 0; // $210D/$210E as mode 7 keeps them, 13 bits signed
    std::int16_t m7vofs = 0;
    // $2123-$2125: a nibble a layer (BG1-4, objects, the colour window): bit
    // 0 window 1 inverted, 1 window 1 on, 2 window 2 inverted, 3 window 2 on.
    std::array<std::uint8_t, 3> wsel{};
    std::array<std::uint8_t, 4> wh{}; // $2126-$2129: window 1 left, right, window 2 left, right
    std::uint8_t wbglog = 0;          // $212A: 2 bits a BG, how the two windows combine (OR, AND, XOR, XNOR)
    std::uint8_t wobjlog = 0;         // $212B: bits 0-1 the objects, 2-3 the colour window
    std::uint8_t tm = 0;              // $212C: bits 0-4 BG1-4 and objects on the main screen
    std::uint8_t ts = 0;              // $212D: on the sub screen
    std::uint8_t tmw = 0;             // $212E: the layers the windows mask on the main screen
    std::uint8_t tsw = 0;             // $212F: on the sub screen
    std::uint8_t cgwsel = 0;  // $2130: bits 6-7 main screen black, 4-5 math prevented, 1 sub screen, 0 direct colour
    std::uint8_t cgadsub = 0; // $2131: bit 7 subtract, 6 halve, 0-5 the layers with colour math
    std::uint16_t fixedcolour = 0; // $2132 as the PPU keeps it: a colour word
    std::uint8_t setini = 0;       // $2133: bit 6 EXTBG, 3 pseudo-hires, 0 interlace
    std::uint8_t firstsprite = 0;  // the object that the priority rotation starts with
};

// The console's picture, and the frame with the overscan's rows as Mesen2
// keeps it: 239 rows, the picture's from the 8th on.
inline constexpr int kScreenWidth = 256;
inline constexpr int kScreenHeight = 224;
inline constexpr int kOverscanHeight = 239;
inline constexpr int kOverscanTop = 7;

// A frame as the emulator showed it, where the state keeps one: 256 x 224
// colour words, row by row.
using StateFrame = std::vector<std::uint16_t>;
inline constexpr std::size_t kFramePixels = std::size_t{kScreenWidth} * kScreenHeight;

struct ScreenState {
    std::array<std::uint8_t, 65536> vram{};
    std::array<std::uint8_t, 544> oam{};
    std::array<std::uint16_t, 256> cgram{};
    PpuRegisters registers;
    std::optional<StateFrame> frame;
};

// The registers rebuilt from fields that emulators keep apart. Layer 0-3
// BG1-4, 4 the objects, 5 the colour window.
inline void setwindows(PpuRegisters& registers, int layer, bool oneon, bool oneinverted, bool twoon, bool twoinverted)
{
    const int nibble = (oneinverted ? 1 : 0) | (oneon ? 2 : 0) | (twoinverted ? 4 : 0) | (twoon ? 8 : 0);
    auto& select = registers.wsel[static_cast<std::size_t>(layer / 2)];
    select = static_cast<std::uint8_t>(select | nibble << (4 * (layer & 1)));
}

inline void setwindowlogic(PpuRegisters& registers, int layer, int logic)
{
    std::uint8_t& combine = layer < 4 ? registers.wbglog : registers.wobjlog;
    combine = static_cast<std::uint8_t>(combine | (logic & 3) << (2 * (layer % 4)));
}

// Sets bit `bit` of a register where the field that keeps it is on.
inline void setbit(std::uint8_t& reg, int bit, bool on) { reg = static_cast<std::uint8_t>(reg | (on ? 1 << bit : 0)); }

// M7SEL from its fields: the map's repeat (bits 6-7), v-flip and h-flip.
inline std::uint8_t m7selof(int repeat, bool vflip, bool hflip)
{
    return static_cast<std::uint8_t>((repeat & 3) << 6 | (vflip ? 2 : 0) | (hflip ? 1 : 0));
}

// CGWSEL from its fields: when the main screen is black and when colour
// math is prevented (0 never, 1 outside the colour window, 2 inside, 3
// always), the sub screen added, direct colour.
inline std::uint8_t cgwselof(int black, int prevented, bool subscreen, bool direct)
{
    return static_cast<std::uint8_t>((black & 3) << 6 | (prevented & 3) << 4 | (subscreen ? 2 : 0) | (direct ? 1 : 0));
}

// A fixed colour from its channels of 5 bits.
inline std::uint16_t colourofchannels(int red, int green, int blue)
{
    return static_cast<std::uint16_t>((red & 31) | (green & 31) << 5 | (blue & 31) << 10);
}
