// The console's picture redrawn from a screen state: the BG modes 0-7 (2, 4
// and 8 bits a pixel, 8x8 and 16x16 tiles, every map size, flips, scroll,
// offset per tile, mode 7's matrix and EXTBG, direct colour, mosaic) and the
// objects of every OBSEL size, in each mode's order of layers and
// priorities; the windows, the sub screen and colour math, the brightness.
// `undrawn` names what is not drawn as the console shows it: of a hires
// screen its main screen's columns alone, and interlace's second field.
#pragma once

#include "formats/screen/screenstate.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a pixel's colour comes from.
enum class Layer : std::uint8_t {
    backdrop,
    bg1,
    bg2,
    bg3,
    bg4,
    object,
};

// A layer's name: "backdrop", "BG1" to "BG4", "OBJ".
constexpr const char* layername(Layer layer)
{
    constexpr const char* kNames[] = {"backdrop", "BG1", "BG2", "BG3", "BG4", "OBJ"};
    return kNames[static_cast<std::size_t>(layer)];
}

struct ScreenPixel {
    std::uint16_t colour = 0; // the word shown, colour math and brightness applied, bit 15 clear
    std::uint8_t index = 0;   // its CGRAM index (of a direct colour, the tile's pixel)
    Layer layer = Layer::backdrop;
    std::uint8_t object = 0; // of an object's pixel, its number
    bool direct = false;     // a colour of the tile itself (direct colour), of no row
};

struct RenderedScreen {
    std::vector<ScreenPixel> pixels; // kScreenWidth x kScreenHeight, row by row
    std::string undrawn;             // "" where the state uses nothing undrawn
    int brightness = 0;              // 0-15, 0 in forced blank
};

RenderedScreen renderscreen(const ScreenState& state);

// A colour word at a brightness of 0-15, as the PPU shows it.
std::uint16_t brightened(std::uint16_t word, int brightness);

// How many pixels of `screen` show another colour than the frame.
std::size_t pixelsdiffering(const RenderedScreen& screen, const StateFrame& frame);

inline constexpr std::size_t kLayers = 6;
inline constexpr std::size_t kScreenObjects = 128;

// What a row of the colour memory colours of the screen: its pixels on each
// layer, and the objects that draw them.
struct RowOnScreen {
    std::array<std::size_t, kLayers> pixels{}; // by Layer; the backdrop's are colour 0's
    std::bitset<kScreenObjects> objects;
    // The objects' numbers, ascending.
    std::vector<std::size_t> objectnumbers() const
    {
        std::vector<std::size_t> numbers;
        for (std::size_t k = 0; k < objects.size(); ++k) {
            if (objects.test(k)) {
                numbers.push_back(k);
            }
        }
        return numbers;
    }
    std::size_t total() const
    {
        std::size_t sum = 0;
        for (const std::size_t count : pixels) {
            sum += count;
        }
        return sum;
    }
};

// Of each of the 16 rows, what it colours; the backdrop counted apart (in
// row 0's layers[backdrop]); direct colours in no row.
std::array<RowOnScreen, 16> rowsonscreen(const RenderedScreen& screen);
