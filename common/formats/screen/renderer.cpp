#include "formats/screen/renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr int kBackgrounds = 4;
constexpr int kObjects = 128;
constexpr int kObjectColours = 128;     // objects take CGRAM 128-255
constexpr int kMathObjectColours = 192; // colour math touches the objects of palettes 4-7 alone
constexpr int kMode0PaletteStep = 32;   // mode 0: BG n's palettes from CGRAM 32n
constexpr int kBrightest = 15;
constexpr int kChannelTop = 31;
constexpr std::uint16_t kColourBits = 0x7FFF;
constexpr int kScrollBits = 0x3FF;
constexpr int kMode7Map = 1024; // mode 7's map: 128 x 128 tiles of 8 x 8

std::uint8_t vrambyte(const ScreenState& state, int address)
{
    return state.vram[static_cast<std::size_t>(address & 0xFFFF)];
}

// The bit of a layer in TM, TS, TMW, TSW and CGADSUB: BG1-4 0-3, the
// objects 4, the backdrop 5.
constexpr int layerbit(Layer layer) { return layer == Layer::backdrop ? 5 : static_cast<int>(layer) - 1; }

// A 13-bit signed value, as mode 7 takes its centre and scroll.
constexpr int signed13(int value) { return ((value & 0x1FFF) ^ 0x1000) - 0x1000; }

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

// The bits a pixel of BG1-4 in each mode; 0 where the mode has no such BG
// (mode 7's BG1 is drawn apart, BG2 too where EXTBG makes one of it).
constexpr std::array<std::array<int, kBackgrounds>, 8> kBitsPerPixel = {{
    {{2, 2, 2, 2}},
    {{4, 4, 2, 0}},
    {{4, 4, 0, 0}},
    {{8, 4, 0, 0}},
    {{8, 2, 0, 0}},
    {{4, 2, 0, 0}},
    {{4, 0, 0, 0}},
    {{0, 0, 0, 0}},
}};

constexpr bool ishires(int mode) { return mode == 5 || mode == 6; }

// Modes 2, 4 and 6 take BG1's and BG2's scroll of each column of tiles from
// BG3's map.
constexpr bool offsetpertile(int mode) { return mode == 2 || mode == 4 || mode == 6; }

// A colour of the tile itself: its 8 bits bbgggrrr the channels' top bits,
// the map entry's 3 palette bits beneath red's, green's and blue's.
constexpr std::uint16_t directcolour(int pixel, int palette)
{
    const int red = (pixel & 0x07) << 2 | (palette & 1) << 1;
    const int green = (pixel & 0x38) >> 1 | (palette & 2);
    const int blue = (pixel & 0xC0) >> 3 | (palette & 4);
    return static_cast<std::uint16_t>(red | green << 5 | blue << 10);
}

struct LayerPixel {
    bool opaque = false;
    std::uint8_t index = 0;
    int priority = 0;
    std::uint8_t object = 0;
    bool direct = false;
    std::uint16_t colour = 0; // of a direct colour
};

using Line = std::array<LayerPixel, kScreenWidth>;

struct TileSize {
    int width;
    int height;
};

TileSize tilesize(const PpuRegisters& registers, int bg)
{
    const bool large = (registers.bgmode >> (4 + bg) & 1) != 0;
    // Hires modes' tiles are 16 wide, 8 or 16 high.
    const int height = large ? 16 : 8;
    return {large || ishires(registers.bgmode & 7) ? 16 : 8, height};
}

// The map entry of BG `bg` at (x, y) of its map: a map of one to four
// screens of 32 x 32 tiles, 2 KiB each, side by side (size 1), one above
// the other (2), or both (3).
int mapentry(const ScreenState& state, int bg, TileSize size, int x, int y)
{
    const int screen = state.registers.bgsc[static_cast<std::size_t>(bg)];
    const int mapbase = (screen & 0x7C) << 9;
    const int screens = screen & 3;
    const int column = (x / size.width) & ((screens & 1) != 0 ? 63 : 31);
    const int line = (y / size.height) & ((screens & 2) != 0 ? 63 : 31);
    const int across = column >> 5 & 1;
    const int down = line >> 5 & 1;
    const int at = screens == 1 ? across : screens == 2 ? down : screens == 3 ? across + 2 * down : 0;
    const int entryat = mapbase + at * 0x800 + ((line & 31) * 32 + (column & 31)) * 2;
    return vrambyte(state, entryat) | vrambyte(state, entryat + 1) << 8;
}

// The pixel of BG `bg` at (x, y) of its map.
LayerPixel bgpixel(const ScreenState& state, int mode, int bg, int x, int y)
{
    const PpuRegisters& registers = state.registers;
    const TileSize size = tilesize(registers, bg);
    x &= kScrollBits;
    y &= kScrollBits;
    const int entry = mapentry(state, bg, size, x, y);
    int tile = entry & 0x3FF;
    const int palette = entry >> 10 & 7;
    int px = x % size.width;
    int py = y % size.height;
    if ((entry >> 14 & 1) != 0) {
        px = size.width - 1 - px;
    }
    if ((entry >> 15 & 1) != 0) {
        py = size.height - 1 - py;
    }
    // A 16 x 16 tile is 4 of 8 x 8: the next and the 16th after it.
    tile = (tile + (px >> 3) + 16 * (py >> 3)) & 0x3FF;
    const int bpp = kBitsPerPixel[static_cast<std::size_t>(mode)][static_cast<std::size_t>(bg)];
    const int nibble = registers.bgnba[static_cast<std::size_t>(bg / 2)] >> (4 * (bg & 1)) & 0xF;
    const int pixel = tilepixel(state, (nibble << 13) + tile * 8 * bpp, bpp, py & 7, px & 7);
    LayerPixel found;
    if (pixel == 0) {
        return found;
    }
    found.opaque = true;
    found.priority = entry >> 13 & 1;
    if (bpp == 8 && (registers.cgwsel & 1) != 0) {
        found.direct = true;
        found.colour = directcolour(pixel, palette);
    }
    const int index = mode == 0  ? kMode0PaletteStep * bg + 4 * palette + pixel
                      : bpp == 8 ? pixel
                                 : (1 << bpp) * palette + pixel;
    found.index = static_cast<std::uint8_t>(index);
    return found;
}

// Where in BG `bg`'s map the screen's (x, y) lies: its scroll, in the modes
// of offset per tile the scroll that BG3's map gives each column of tiles
// after the first (bit 13 marks an entry for BG1, 14 for BG2; mode 4 has
// one entry a column, bit 15 telling a vertical one).
struct MapPoint {
    int x;
    int y;
};
MapPoint mappoint(const ScreenState& state, int mode, int bg, int x, int y)
{
    const PpuRegisters& registers = state.registers;
    const int hofs = registers.hofs[static_cast<std::size_t>(bg)] & kScrollBits;
    const int vofs = registers.vofs[static_cast<std::size_t>(bg)] & kScrollBits;
    MapPoint point{x + hofs, y + vofs};
    const int shifted = x + (hofs & 7);
    if (!offsetpertile(mode) || shifted < 8) {
        return point;
    }
    constexpr int kBg3 = 2;
    const TileSize bg3size = tilesize(registers, kBg3);
    const int valid = 0x2000 << bg;
    const int across = shifted - 8 + (registers.hofs[kBg3] & 0x3F8);
    const int down = registers.vofs[kBg3] & kScrollBits;
    const int horizontal = mapentry(state, kBg3, bg3size, across, down);
    if (mode == 4) {
        if ((horizontal & valid) != 0) {
            if ((horizontal & 0x8000) != 0) {
                point.y = y + (horizontal & kScrollBits);
            } else {
                point.x = shifted + (horizontal & 0x3F8);
            }
        }
        return point;
    }
    const int vertical = mapentry(state, kBg3, bg3size, across, down + 8);
    if ((horizontal & valid) != 0) {
        point.x = shifted + (horizontal & 0x3F8);
    }
    if ((vertical & valid) != 0) {
        point.y = y + (vertical & kScrollBits);
    }
    return point;
}

struct Mosaic {
    int size = 1;
    int enabled = 0; // bits 0-3 BG1-4
};

Mosaic mosaicof(const PpuRegisters& registers) { return {(registers.mosaic >> 4) + 1, registers.mosaic & 0xF}; }

// The line of BG `bg` on screen line `line` (1-224): its mosaic's blocks
// of pixels taken from their top left pixel, counted from the frame's first
// line; in hires the main screen's half of each pixel.
Line bgline(const ScreenState& state, int mode, int bg, int line)
{
    Line pixels{};
    const Mosaic mosaic = mosaicof(state.registers);
    const bool mosaiced = (mosaic.enabled >> bg & 1) != 0;
    const int y = mosaiced ? line - (line - 1) % mosaic.size : line;
    for (int x = 0; x < kScreenWidth; ++x) {
        const int sx = mosaiced ? x - x % mosaic.size : x;
        MapPoint point = mappoint(state, mode, bg, sx, y);
        if (ishires(mode)) {
            // 512 half pixels across, the scroll counted in whole pixels;
            // the main screen's the odd half pixels.
            point.x = 2 * point.x + 1;
        }
        pixels[static_cast<std::size_t>(x)] = bgpixel(state, mode, bg, point.x, point.y);
    }
    return pixels;
}

// Mode 7's line `line`: each pixel through the matrix from the centre, in
// 8.8 fixed point with the console's truncations, a map of 128 x 128 tiles
// (the tile numbers in video RAM's low bytes, their 8 x 8 pixels of 8 bits
// in the high bytes); beyond the map wrapped, transparent, or tile 0 (M7SEL
// bits 7 and 6). BG1 shows the 8 bits, EXTBG's BG2 the low 7 with bit 7 its
// priority.
void mode7lines(const ScreenState& state, int line, Line& bg1, Line& bg2, bool extbg)
{
    const PpuRegisters& registers = state.registers;
    const Mosaic mosaic = mosaicof(registers);
    const bool mosaiced = (mosaic.enabled & 1) != 0;
    const int y = mosaiced ? line - (line - 1) % mosaic.size : line;
    const int a = registers.matrix[0];
    const int b = registers.matrix[1];
    const int c = registers.matrix[2];
    const int d = registers.matrix[3];
    const int centrex = signed13(registers.m7x);
    const int centrey = signed13(registers.m7y);
    // The scroll from the centre, 10 bits signed.
    const auto clip = [](int value) { return (value & 0x2000) != 0 ? (value | ~0x3FF) : (value & 0x3FF); };
    const int h = clip(signed13(registers.m7hofs) - centrex);
    const int v = clip(signed13(registers.m7vofs) - centrey);
    const int sy = (registers.m7sel & 2) != 0 ? 255 - y : y;
    const int originx = ((a * h) & ~63) + ((b * v) & ~63) + ((b * sy) & ~63) + centrex * 256;
    const int originy = ((c * h) & ~63) + ((d * v) & ~63) + ((d * sy) & ~63) + centrey * 256;
    const bool large = (registers.m7sel & 0x80) != 0;
    const bool tilezero = (registers.m7sel & 0x40) != 0;
    for (int x = 0; x < kScreenWidth; ++x) {
        const int mx = mosaiced ? x - x % mosaic.size : x;
        const int sx = (registers.m7sel & 1) != 0 ? 255 - mx : mx;
        int px = (originx + a * sx) >> 8;
        int py = (originy + c * sx) >> 8;
        const bool outside = px < 0 || px >= kMode7Map || py < 0 || py >= kMode7Map;
        if (large && outside && !tilezero) {
            continue;
        }
        int tile = 0;
        if (!(large && outside)) {
            px &= kMode7Map - 1;
            py &= kMode7Map - 1;
            tile = vrambyte(state, ((py >> 3) * 128 + (px >> 3)) * 2);
        }
        const int pixel = vrambyte(state, (tile * 64 + (py & 7) * 8 + (px & 7)) * 2 + 1);
        LayerPixel& first = bg1[static_cast<std::size_t>(x)];
        if (pixel != 0) {
            first.opaque = true;
            first.index = static_cast<std::uint8_t>(pixel);
            if ((registers.cgwsel & 1) != 0) {
                first.direct = true;
                first.colour = directcolour(pixel, 0);
            }
        }
        if (extbg && (pixel & 0x7F) != 0) {
            LayerPixel& second = bg2[static_cast<std::size_t>(x)];
            second.opaque = true;
            second.index = static_cast<std::uint8_t>(pixel & 0x7F);
            second.priority = pixel >> 7;
        }
    }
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
Line objectline(const ScreenState& state, int row)
{
    Line line{};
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

// A layer and priority in a mode's order, front first.
struct Slot {
    Layer layer;
    int priority;
};
constexpr Layer kObj = Layer::object;
constexpr Layer kBg1 = Layer::bg1;
constexpr Layer kBg2 = Layer::bg2;
constexpr Layer kBg3 = Layer::bg3;
constexpr Layer kBg4 = Layer::bg4;
constexpr Slot kMode0Order[] = {{kObj, 3}, {kBg1, 1}, {kBg2, 1}, {kObj, 2}, {kBg1, 0}, {kBg2, 0},
                                {kObj, 1}, {kBg3, 1}, {kBg4, 1}, {kObj, 0}, {kBg3, 0}, {kBg4, 0}};
constexpr Slot kMode1Order[] = {{kObj, 3}, {kBg1, 1}, {kBg2, 1}, {kObj, 2}, {kBg1, 0},
                                {kBg2, 0}, {kObj, 1}, {kBg3, 1}, {kObj, 0}, {kBg3, 0}};
// Mode 1 with BG3's priority bit: BG3's high tiles in front of all.
constexpr Slot kMode1Bg3Order[] = {{kBg3, 1}, {kObj, 3}, {kBg1, 1}, {kBg2, 1}, {kObj, 2},
                                   {kBg1, 0}, {kBg2, 0}, {kObj, 1}, {kObj, 0}, {kBg3, 0}};
constexpr Slot kMode2To6Order[] = {{kObj, 3}, {kBg1, 1}, {kObj, 2}, {kBg2, 1},
                                   {kObj, 1}, {kBg1, 0}, {kObj, 0}, {kBg2, 0}};
constexpr Slot kMode7Order[] = {{kObj, 3}, {kObj, 2}, {kObj, 1}, {kBg1, 0}, {kObj, 0}};
constexpr Slot kMode7ExtOrder[] = {{kObj, 3}, {kObj, 2}, {kBg2, 1}, {kObj, 1}, {kBg1, 0}, {kBg2, 0}, {kObj, 0}};

struct Order {
    const Slot* first;
    const Slot* last;
};

template <std::size_t N> constexpr Order orderof(const Slot (&slots)[N]) { return {slots, slots + N}; }

Order layerorder(const PpuRegisters& registers)
{
    const int mode = registers.bgmode & 7;
    const bool extbg = (registers.setini & 0x40) != 0;
    switch (mode) {
    case 0:
        return orderof(kMode0Order);
    case 1:
        return (registers.bgmode & 8) != 0 ? orderof(kMode1Bg3Order) : orderof(kMode1Order);
    case 7:
        return extbg ? orderof(kMode7ExtOrder) : orderof(kMode7Order);
    default:
        // Mode 6 has no BG2: its slots stay empty.
        return orderof(kMode2To6Order);
    }
}

// Whether the windows of `bit`'s layer (0-3 BG1-4, 4 the objects, 5 colour)
// cover column x: each window from its left to its right edge, inverted
// where its bit says, the two combined as the layer's logic says.
bool inwindows(const PpuRegisters& registers, int bit, int x)
{
    const int select = registers.wsel[static_cast<std::size_t>(bit / 2)] >> (4 * (bit & 1)) & 0xF;
    const bool one = (select & 2) != 0;
    const bool two = (select & 8) != 0;
    const bool inone = (registers.wh[0] <= x && x <= registers.wh[1]) != ((select & 1) != 0);
    const bool intwo = (registers.wh[2] <= x && x <= registers.wh[3]) != ((select & 4) != 0);
    if (!one || !two) {
        return (one && inone) || (two && intwo);
    }
    const int logic = bit < 4 ? registers.wbglog >> (2 * bit) & 3 : registers.wobjlog >> (2 * (bit - 4)) & 3;
    constexpr int kOr = 0;
    constexpr int kAnd = 1;
    constexpr int kXor = 2;
    return logic == kOr    ? inone || intwo
           : logic == kAnd ? inone && intwo
           : logic == kXor ? inone != intwo
                           : inone == intwo;
}

// The layers' lines of one screen line, by Layer (the backdrop's unused).
using Lines = std::array<Line, kLayers>;

struct Chosen {
    LayerPixel pixel;
    Layer layer = Layer::backdrop;
};

// The front pixel of column x on a screen that shows the layers `shown`,
// those of `windowed` masked where their windows are.
Chosen frontpixel(const Lines& lines, Order order, int x, int shown, int windowed, const std::array<bool, 6>& masks)
{
    for (const Slot* slot = order.first; slot != order.last; ++slot) {
        const int bit = layerbit(slot->layer);
        if ((shown >> bit & 1) == 0 || ((windowed >> bit & 1) != 0 && masks[static_cast<std::size_t>(bit)])) {
            continue;
        }
        const LayerPixel& found = lines[static_cast<std::size_t>(slot->layer)][static_cast<std::size_t>(x)];
        if (found.opaque && found.priority == slot->priority) {
            return {found, slot->layer};
        }
    }
    return {};
}

std::uint16_t colourof(const ScreenState& state, const Chosen& chosen)
{
    return chosen.pixel.direct ? chosen.pixel.colour
                               : static_cast<std::uint16_t>(state.cgram[chosen.pixel.index] & kColourBits);
}

// Colour math: the sub screen's or the fixed colour added or subtracted,
// channel by channel, each kept within 0-31; halved where asked.
std::uint16_t blended(std::uint16_t main, std::uint16_t other, bool subtract, bool halve)
{
    int result = 0;
    for (int shift = 0; shift <= 10; shift += 5) {
        const int m = main >> shift & kChannelTop;
        const int o = other >> shift & kChannelTop;
        int channel = subtract ? std::max(0, m - o) : m + o;
        channel = halve ? channel >> 1 : std::min(kChannelTop, channel);
        result |= channel << shift;
    }
    return static_cast<std::uint16_t>(result);
}

// Whether a CGWSEL condition holds at a column: 0 never, 1 outside the
// colour window, 2 inside, 3 always.
constexpr bool windowcondition(int condition, bool incolourwindow)
{
    return condition == 3 || (condition == 1 && !incolourwindow) || (condition == 2 && incolourwindow);
}

void sayundrawn(RenderedScreen& screen, const PpuRegisters& registers)
{
    const auto undrawn = [&screen](bool uses, const char* what) {
        if (uses) {
            screen.undrawn += (screen.undrawn.empty() ? "" : ", ") + std::string(what);
        }
    };
    undrawn(ishires(registers.bgmode & 7) || (registers.setini & 0x08) != 0, "hires (its main screen's columns alone)");
    undrawn((registers.setini & 0x01) != 0, "interlace");
}

} // namespace

std::uint16_t brightened(std::uint16_t word, int brightness)
{
    const auto channel = [&](int shift) { return ((word >> shift & 31) * brightness + kBrightest / 2) / kBrightest; };
    return static_cast<std::uint16_t>(channel(0) | channel(5) << 5 | channel(10) << 10);
}

std::size_t pixelsdiffering(const RenderedScreen& screen, const StateFrame& frame)
{
    std::size_t differing = 0;
    for (std::size_t k = 0; k < screen.pixels.size() && k < frame.size(); ++k) {
        differing += screen.pixels[k].colour != (frame[k] & kColourBits) ? 1 : 0;
    }
    return differing;
}

std::array<RowOnScreen, 16> rowsonscreen(const RenderedScreen& screen)
{
    constexpr int kRowColours = 16;
    std::array<RowOnScreen, 16> rows{};
    for (const ScreenPixel& pixel : screen.pixels) {
        if (pixel.direct) {
            continue;
        }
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
    sayundrawn(screen, registers);
    const bool blank = (registers.inidisp & 0x80) != 0;
    const int brightness = blank ? 0 : registers.inidisp & 0xF;
    screen.brightness = brightness;
    const Order order = layerorder(registers);
    const bool extbg = (registers.setini & 0x40) != 0;
    const bool math = (registers.cgadsub & 0x3F) != 0 && (registers.cgwsel & 0x30) != 0x30;
    const bool subscreen = math && (registers.cgwsel & 2) != 0;
    const bool subtract = (registers.cgadsub & 0x80) != 0;
    const bool halve = (registers.cgadsub & 0x40) != 0;
    Lines lines{};
    for (int row = 0; row < kScreenHeight; ++row) {
        // Picture row r is the PPU's line r + 1.
        const int line = row + 1;
        lines[static_cast<std::size_t>(Layer::object)] = objectline(state, row);
        if (mode == 7) {
            lines[static_cast<std::size_t>(kBg1)] = Line{};
            lines[static_cast<std::size_t>(kBg2)] = Line{};
            mode7lines(state, line, lines[static_cast<std::size_t>(kBg1)], lines[static_cast<std::size_t>(kBg2)],
                       extbg);
        } else {
            for (int bg = 0; bg < kBackgrounds; ++bg) {
                const bool shown = (((registers.tm | (subscreen ? registers.ts : 0)) >> bg) & 1) != 0;
                const bool drawn = kBitsPerPixel[static_cast<std::size_t>(mode)][static_cast<std::size_t>(bg)] != 0;
                lines[static_cast<std::size_t>(bg + 1)] = shown && drawn ? bgline(state, mode, bg, line) : Line{};
            }
        }
        for (int x = 0; x < kScreenWidth; ++x) {
            std::array<bool, 6> masks{};
            for (int bit = 0; bit < 6; ++bit) {
                masks[static_cast<std::size_t>(bit)] = inwindows(registers, bit, x);
            }
            const Chosen main = frontpixel(lines, order, x, registers.tm, registers.tmw, masks);
            std::uint16_t colour = colourof(state, main);
            const bool incolourwindow = masks[5];
            const bool black = windowcondition(registers.cgwsel >> 6 & 3, incolourwindow);
            const bool prevented = windowcondition(registers.cgwsel >> 4 & 3, incolourwindow);
            const bool objectmath = main.layer != Layer::object || main.pixel.index >= kMathObjectColours;
            if (black) {
                colour = 0;
            }
            if (math && !prevented && objectmath && (registers.cgadsub >> layerbit(main.layer) & 1) != 0) {
                std::uint16_t other = registers.fixedcolour & kColourBits;
                bool halved = halve && !black;
                if (subscreen) {
                    const Chosen sub = frontpixel(lines, order, x, registers.ts, registers.tsw, masks);
                    // The sub screen's backdrop is the fixed colour, not halved.
                    if (sub.layer != Layer::backdrop) {
                        other = colourof(state, sub);
                    } else {
                        halved = false;
                    }
                }
                colour = blended(colour, other, subtract, halved);
            }
            ScreenPixel& pixel = screen.pixels[static_cast<std::size_t>(row * kScreenWidth + x)];
            pixel.index = main.pixel.index;
            pixel.layer = main.layer;
            pixel.object = main.pixel.object;
            pixel.direct = main.pixel.direct;
            pixel.colour = blank ? 0 : brightened(colour, brightness);
        }
    }
    return screen;
}
