#include "formats/screen/renderer.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kBackgrounds = 4;
constexpr int kObjects = 128;
constexpr int kObjectColours = 128;   // objects take CGRAM 128-255
constexpr int kMode0PaletteStep = 32; // mode 0: BG n's palettes from CGRAM 32n
constexpr int kBrightest = 15;
constexpr std::uint16_t kColourBits = 0x7FFF;

std::uint8_t vrambyte(const ScreenState& state, int address)
{
    return state.vram[static_cast<std::size_t>(address & 0xFFFF)];
}

// Colour `bit` (7 - column) of row `row` of the tile at `address`, of `bpp`
// bits: planes 0 and 1 in the row's two bytes, 2 and 3 16 bytes on, and so on.
int tilepixel(const ScreenState& state, int address, int bpp, int row, int column)
{
    int pixel = 0;
    for (int pair = 0; pair < bpp / 2; ++pair) {
        const int at = address + 16 * pair + 2 * row;
        pixel |= (vrambyte(state, at) >> (7 - column) & 1) << (2 * pair);
        pixel |= (vrambyte(state, at + 1) >> (7 - column) & 1) << (2 * pair + 1);
    }
    return pixel;
}

// The bits a pixel of BG `bg` in `mode`; 0 where the mode has no such BG.
int bitsperpixel(int mode, int bg)
{
    if (mode == 0) {
        return 2;
    }
    if (mode == 1) {
        return bg < 2 ? 4 : (bg == 2 ? 2 : 0);
    }
    return 0;
}

struct LayerPixel {
    bool opaque = false;
    std::uint8_t index = 0;
    int priority = 0;
    std::uint8_t object = 0;
};

// The pixel of BG `bg` at (x, y) of its map.
LayerPixel bgpixel(const ScreenState& state, int mode, int bg, int x, int y)
{
    const PpuRegisters& registers = state.registers;
    const bool large = (registers.bgmode >> (4 + bg) & 1) != 0;
    const int tilesize = large ? 16 : 8;
    const int screen = registers.bgsc[static_cast<std::size_t>(bg)];
    const int mapbase = (screen & 0x7C) << 9;
    const int size = screen & 3;
    // A map of one to four screens of 32 x 32 tiles, 2 KiB each: side by
    // side (size 1), one above the other (2), or both (3).
    const int width = (size & 1 ? 64 : 32) * tilesize;
    const int height = (size & 2 ? 64 : 32) * tilesize;
    x &= width - 1;
    y &= height - 1;
    const int column = x / tilesize;
    const int line = y / tilesize;
    const int across = column >> 5 & 1;
    const int down = line >> 5 & 1;
    const int screens = size == 1 ? across : size == 2 ? down : size == 3 ? across + 2 * down : 0;
    const int entryat = mapbase + screens * 0x800 + ((line & 31) * 32 + (column & 31)) * 2;
    const int entry = vrambyte(state, entryat) | vrambyte(state, entryat + 1) << 8;
    int tile = entry & 0x3FF;
    const int palette = entry >> 10 & 7;
    int px = x % tilesize;
    int py = y % tilesize;
    if ((entry >> 14 & 1) != 0) {
        px = tilesize - 1 - px;
    }
    if ((entry >> 15 & 1) != 0) {
        py = tilesize - 1 - py;
    }
    if (large) {
        // A 16 x 16 tile is 4 of 8 x 8: the next and the 16th after it.
        tile = (tile + (px >> 3) + 16 * (py >> 3)) & 0x3FF;
        px &= 7;
        py &= 7;
    }
    const int bpp = bitsperpixel(mode, bg);
    const int nibble = registers.bgnba[static_cast<std::size_t>(bg / 2)] >> (4 * (bg & 1)) & 0xF;
    const int pixel = tilepixel(state, (nibble << 13) + tile * 8 * bpp, bpp, py, px);
    LayerPixel found;
    if (pixel == 0) {
        return found;
    }
    found.opaque = true;
    found.priority = entry >> 13 & 1;
    const int index = mode == 0 ? kMode0PaletteStep * bg + 4 * palette + pixel : (1 << bpp) * palette + pixel;
    found.index = static_cast<std::uint8_t>(index);
    return found;
}

// OBSEL's sizes: of each, the small and the large object, width and height.
struct ObjectSize {
    int width;
    int height;
};
constexpr std::array<std::array<ObjectSize, 2>, 8> kObjectSizes = {{
    {{{8, 8}, {16, 16}}},
    {{{8, 8}, {32, 32}}},
    {{{8, 8}, {64, 64}}},
    {{{16, 16}, {32, 32}}},
    {{{16, 16}, {64, 64}}},
    {{{32, 32}, {64, 64}}},
    {{{16, 32}, {32, 64}}},
    {{{16, 32}, {32, 32}}},
}};

// The objects' pixels of picture row `row`: of each column, the front one
// (the first in OAM order from the rotation's first object).
std::array<LayerPixel, kScreenWidth> objectrow(const ScreenState& state, int row)
{
    std::array<LayerPixel, kScreenWidth> line{};
    const PpuRegisters& registers = state.registers;
    const int base = (registers.obsel & 7) << 14;
    const int second = base + (((registers.obsel >> 3 & 3) + 1) << 13);
    for (int n = 0; n < kObjects; ++n) {
        const int k = (registers.firstsprite + n) % kObjects;
        const std::uint8_t* entry = &state.oam[static_cast<std::size_t>(4 * k)];
        const int high = state.oam[static_cast<std::size_t>(512 + k / 4)] >> (2 * (k % 4)) & 3;
        const ObjectSize size = kObjectSizes[static_cast<std::size_t>(registers.obsel >> 5)][high >> 1];
        const int dy = (row - entry[1]) & 0xFF;
        if (dy >= size.height) {
            continue;
        }
        const int x9 = entry[0] | (high & 1) << 8;
        const int left = x9 >= 256 ? x9 - 512 : x9;
        const int attributes = entry[3];
        const int tile = entry[2];
        const int py = (attributes >> 7 & 1) != 0 ? size.height - 1 - dy : dy;
        for (int c = 0; c < size.width; ++c) {
            const int x = left + c;
            if (x < 0 || x >= kScreenWidth || line[static_cast<std::size_t>(x)].opaque) {
                continue;
            }
            const int px = (attributes >> 6 & 1) != 0 ? size.width - 1 - c : c;
            // The tiles of an object wrap within their row and column of the
            // 16 x 16 tiles of a name table.
            const int number = (((tile & 0xF0) + ((py >> 3) << 4)) & 0xF0) | ((tile + (px >> 3)) & 0x0F);
            const int table = (attributes & 1) != 0 ? second : base;
            const int pixel = tilepixel(state, table + 32 * number, 4, py & 7, px & 7);
            if (pixel != 0) {
                LayerPixel& found = line[static_cast<std::size_t>(x)];
                found.opaque = true;
                found.index = static_cast<std::uint8_t>(kObjectColours + 16 * (attributes >> 1 & 7) + pixel);
                found.priority = attributes >> 4 & 3;
                found.object = static_cast<std::uint8_t>(k);
            }
        }
    }
    return line;
}

// A layer and priority in a mode's order, front first: BG n (1-4) or the
// objects (0) at `priority`.
struct Slot {
    int layer;
    int priority;
};
constexpr Slot kMode0Order[] = {{0, 3}, {1, 1}, {2, 1}, {0, 2}, {1, 0}, {2, 0},
                                {0, 1}, {3, 1}, {4, 1}, {0, 0}, {3, 0}, {4, 0}};
constexpr Slot kMode1Order[] = {{0, 3}, {1, 1}, {2, 1}, {0, 2}, {1, 0}, {2, 0}, {0, 1}, {3, 1}, {0, 0}, {3, 0}};
// Mode 1 with BG3's priority bit: BG3's high tiles in front of all.
constexpr Slot kMode1Bg3Order[] = {{3, 1}, {0, 3}, {1, 1}, {2, 1}, {0, 2}, {1, 0}, {2, 0}, {0, 1}, {0, 0}, {3, 0}};

} // namespace

std::uint16_t brightened(std::uint16_t word, int brightness)
{
    const auto channel = [&](int shift) { return ((word >> shift & 31) * brightness + kBrightest / 2) / kBrightest; };
    return static_cast<std::uint16_t>(channel(0) | channel(5) << 5 | channel(10) << 10);
}

std::array<RowOnScreen, 16> rowsonscreen(const RenderedScreen& screen)
{
    constexpr int kRowColours = 16;
    std::array<RowOnScreen, 16> rows{};
    for (const ScreenPixel& pixel : screen.pixels) {
        RowOnScreen& row = rows[static_cast<std::size_t>(pixel.index / kRowColours)];
        ++row.pixels[static_cast<std::size_t>(pixel.layer)];
        if (pixel.layer == Layer::object) {
            row.objects.set(pixel.object);
        }
    }
    return rows;
}

RenderedScreen renderscreen(const ScreenState& state)
{
    const PpuRegisters& registers = state.registers;
    const int mode = registers.bgmode & 7;
    RenderedScreen screen;
    screen.pixels.resize(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
    // What the state uses that is not drawn, named.
    const auto undrawn = [&screen](bool uses, const std::string& what) {
        if (uses) {
            screen.undrawn += (screen.undrawn.empty() ? "" : ", ") + what;
        }
    };
    undrawn(mode > 1, "mode " + std::to_string(mode));
    // An enabled mosaic of size 1 x 1 shows nothing.
    undrawn((registers.mosaic & 0xF) != 0 && (registers.mosaic >> 4) != 0, "mosaic");
    undrawn((registers.tmw & 0x1F) != 0, "windows");
    undrawn((registers.cgadsub & 0x3F) != 0 && (registers.cgwsel & 0x30) != 0x30, "colour math");
    undrawn((registers.setini & 0x08) != 0, "pseudo-hires");
    undrawn((registers.setini & 0x01) != 0, "interlace");
    const bool blank = (registers.inidisp & 0x80) != 0;
    const int brightness = blank ? 0 : registers.inidisp & 0xF;
    screen.brightness = brightness;
    const Slot* order = mode == 0                     ? std::begin(kMode0Order)
                        : (registers.bgmode & 8) != 0 ? std::begin(kMode1Bg3Order)
                                                      : std::begin(kMode1Order);
    const Slot* end = mode == 0                     ? std::end(kMode0Order)
                      : (registers.bgmode & 8) != 0 ? std::end(kMode1Bg3Order)
                                                    : std::end(kMode1Order);
    for (int row = 0; row < kScreenHeight; ++row) {
        const std::array<LayerPixel, kScreenWidth> objects = objectrow(state, row);
        for (int x = 0; x < kScreenWidth; ++x) {
            std::array<LayerPixel, kBackgrounds + 1> layers{};
            layers[0] = (registers.tm & 0x10) != 0 ? objects[static_cast<std::size_t>(x)] : LayerPixel{};
            for (int bg = 0; bg < kBackgrounds && mode <= 1; ++bg) {
                if ((registers.tm >> bg & 1) != 0 && bitsperpixel(mode, bg) != 0) {
                    // Picture row r is the PPU's line r + 1.
                    layers[static_cast<std::size_t>(bg + 1)] =
                        bgpixel(state, mode, bg, registers.hofs[static_cast<std::size_t>(bg)] + x,
                                registers.vofs[static_cast<std::size_t>(bg)] + row + 1);
                }
            }
            ScreenPixel& pixel = screen.pixels[static_cast<std::size_t>(row * kScreenWidth + x)];
            for (const Slot* slot = order; slot != end; ++slot) {
                const LayerPixel& found = layers[static_cast<std::size_t>(slot->layer)];
                if (found.opaque && found.priority == slot->priority) {
                    pixel.index = found.index;
                    pixel.layer = static_cast<Layer>(slot->layer == 0 ? static_cast<int>(Layer::object) : slot->layer);
                    pixel.object = found.object;
                    break;
                }
            }
            pixel.colour = blank ? 0 : brightened(state.cgram[pixel.index] & kColourBits, brightness);
        }
    }
    return screen;
}
