// The console's rules of drawing, each on a small screen state made here:
// the modes' orders of layers, the windows, colour math, mode 7, direct
// colour and mosaic.
#include "formats/screen/renderer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Where the states made here keep each BG: its map at 0x1000 (n + 1) bytes,
// its tiles from 0x6000 + 0x2000 n.
constexpr int mapof(int bg) { return 0x1000 * (bg + 1); }
constexpr int tilesof(int bg) { return 0x6000 + 0x2000 * bg; }

// Tile `tile` of `bpp` bits at `base`, each row's pixel at column c `pixel(c)`.
template <typename Pixel> void drawtile(ScreenState& state, int base, int bpp, int tile, Pixel pixel)
{
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int value = pixel(column);
            for (int plane = 0; plane < bpp; ++plane) {
                const int at = base + tile * 8 * bpp + 16 * (plane / 2) + 2 * row + (plane & 1);
                if ((value >> plane & 1) != 0) {
                    state.vram[static_cast<std::size_t>(at)] |= static_cast<std::uint8_t>(0x80 >> column);
                }
            }
        }
    }
}

// BG `bg` covered with tile 1, of colour `pixel` in palette `palette`, of
// priority `priority`; shown on the main screen. Tiles 2, 17 and 18 too, the
// rest of a tile of 16 x 16 (or 16 wide, in hires).
void coverbg(ScreenState& state, int bg, int bpp, int pixel, int palette = 0, int priority = 0)
{
    state.registers.bgsc[static_cast<std::size_t>(bg)] = static_cast<std::uint8_t>((mapof(bg) >> 9) & 0x7C);
    auto& nba = state.registers.bgnba[static_cast<std::size_t>(bg / 2)];
    nba = static_cast<std::uint8_t>(nba | (tilesof(bg) >> 13) << (4 * (bg & 1)));
    for (const int tile : {1, 2, 17, 18}) {
        drawtile(state, tilesof(bg), bpp, tile, [pixel](int) { return pixel; });
    }
    const int entry = 1 | palette << 10 | priority << 13;
    for (int k = 0; k < 32 * 32; ++k) {
        state.vram[static_cast<std::size_t>(mapof(bg) + 2 * k)] = static_cast<std::uint8_t>(entry & 0xFF);
        state.vram[static_cast<std::size_t>(mapof(bg) + 2 * k + 1)] = static_cast<std::uint8_t>(entry >> 8);
    }
    state.registers.tm = static_cast<std::uint8_t>(state.registers.tm | 1 << bg);
}

// A state of a blank screen at full brightness, every object below it,
// each CGRAM word its own index (so that a pixel's colour tells its index).
ScreenState blankstate(int bgmode)
{
    ScreenState state;
    for (std::size_t k = 0; k < 128; ++k) {
        state.oam[4 * k + 1] = 0xE0;
    }
    for (std::size_t k = 0; k < state.cgram.size(); ++k) {
        state.cgram[k] = static_cast<std::uint16_t>(k);
    }
    state.registers.inidisp = 0x0F;
    state.registers.bgmode = static_cast<std::uint8_t>(bgmode);
    return state;
}

// Object 0 at the top left, 8 x 8, of colour 1 of palette `palette` and of
// priority `priority`; shown on the main screen.
void placeobject(ScreenState& state, int priority, int palette = 0)
{
    drawtile(state, 0, 4, 1, [](int) { return 1; });
    state.oam[0] = 0;
    state.oam[1] = 0;
    state.oam[2] = 1;
    state.oam[3] = static_cast<std::uint8_t>(priority << 4 | palette << 1);
    state.registers.tm |= 0x10;
}

const ScreenPixel& at(const RenderedScreen& screen, int x, int y)
{
    return screen.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

TEST(Renderer, EachModeStacksItsLayersInItsOrder)
{
    struct Covered {
        int bg;
        int bpp;
        int priority;
    };
    const struct {
        const char* name;
        int bgmode;
        std::vector<Covered> bgs;
        int object; // its priority; -1 for none
        Layer front;
    } kCases[] = {
        {"mode 0: BG1's low tiles before BG4's high", 0, {{0, 2, 0}, {3, 2, 1}}, -1, Layer::bg1},
        {"mode 1: BG1's low tiles before BG3's high", 1, {{0, 4, 0}, {2, 2, 1}}, -1, Layer::bg1},
        {"mode 1, BG3 priority: BG3's high tiles before all", 9, {{0, 4, 1}, {2, 2, 1}}, 3, Layer::bg3},
        {"mode 1, BG3 priority: BG3's low tiles behind all", 9, {{1, 4, 0}, {2, 2, 0}}, -1, Layer::bg2},
        {"mode 1: BG1's high tiles before objects of priority 2", 1, {{0, 4, 1}}, 2, Layer::bg1},
        {"mode 1: objects of priority 3 before all", 1, {{0, 4, 1}}, 3, Layer::object},
        {"mode 2: BG2's high tiles before BG1's low", 2, {{0, 4, 0}, {1, 4, 1}}, -1, Layer::bg2},
        {"mode 3: BG1 of 8 bits", 3, {{0, 8, 0}}, -1, Layer::bg1},
        {"mode 5: BG2 of 2 bits before the objects of priority 0", 5, {{1, 2, 1}}, 0, Layer::bg2},
    };
    for (const auto& c : kCases) {
        ScreenState state = blankstate(c.bgmode);
        for (const Covered& bg : c.bgs) {
            coverbg(state, bg.bg, bg.bpp, 3, 1, bg.priority);
        }
        if (c.object >= 0) {
            placeobject(state, c.object);
        }
        const RenderedScreen screen = renderscreen(state);
        EXPECT_EQ(at(screen, 4, 4).layer, c.front) << c.name << ": " << layername(at(screen, 4, 4).layer);
        EXPECT_EQ(at(screen, 4, 4).colour, state.cgram[at(screen, 4, 4).index]) << c.name;
    }
}

TEST(Renderer, WindowsMaskTheLayersThatTheyAreOnFor)
{
    // Window 1 over columns 10-20, window 2 over 15-40; BG1 masked on the
    // main screen where its windows say.
    const struct {
        const char* name;
        int w12sel;
        int wbglog;
        int tmw;
        std::vector<int> masked; // the columns of 0-49 that show the backdrop
    } kCases[] = {
        {"window 1", 0x02, 0, 1, {10, 20}},
        {"window 1 inverted", 0x03, 0, 1, {0, 9, 21, 49}},
        {"both, OR", 0x0A, 0, 1, {10, 40}},
        {"both, AND", 0x0A, 1, 1, {15, 20}},
        {"both, XOR", 0x0A, 2, 1, {10, 14, 21, 40}},
        {"both, XNOR", 0x0A, 3, 1, {0, 9, 15, 20, 41, 49}},
        {"window 1, not on the main screen", 0x02, 0, 0, {}},
    };
    for (const auto& c : kCases) {
        ScreenState state = blankstate(1);
        coverbg(state, 0, 4, 5);
        state.registers.wsel[0] = static_cast<std::uint8_t>(c.w12sel);
        state.registers.wbglog = static_cast<std::uint8_t>(c.wbglog);
        state.registers.wh = {10, 20, 15, 40};
        state.registers.tmw = static_cast<std::uint8_t>(c.tmw);
        const RenderedScreen screen = renderscreen(state);
        std::string shown;
        std::string expected;
        for (int x = 0; x < 50; ++x) {
            shown += at(screen, x, 100).layer == Layer::backdrop ? '.' : '1';
            bool inside = false;
            for (std::size_t k = 0; k + 1 < c.masked.size(); k += 2) {
                inside = inside || (c.masked[k] <= x && x <= c.masked[k + 1]);
            }
            expected += inside ? '.' : '1';
        }
        EXPECT_EQ(shown, expected) << c.name;
    }
}

TEST(Renderer, ColourMathAddsOrSubtractsTheSubScreenOrTheFixedColour)
{
    // BG1 on the main screen in colour 0x0C63 (3, 3, 3), BG2 on the sub
    // screen in 0x0842 (2, 2, 2), the fixed colour (1, 1, 1).
    constexpr std::uint16_t kMain = 0x0C63;
    constexpr std::uint16_t kSub = 0x0842;
    const struct {
        const char* name;
        int cgwsel;
        int cgadsub;
        bool subbg;
        std::uint16_t colour;
    } kCases[] = {
        {"the sub screen added", 0x02, 0x01, true, 0x14A5},
        {"the sub screen added, halved", 0x02, 0x41, true, 0x0842},
        {"the sub screen subtracted", 0x02, 0x81, true, 0x0421},
        {"the fixed colour added", 0x00, 0x01, true, 0x1084},
        {"the sub screen's backdrop: the fixed colour, not halved", 0x02, 0x41, false, 0x1084},
        {"math on another layer", 0x02, 0x02, true, kMain},
        {"math prevented everywhere", 0x32, 0x01, true, kMain},
        {"the main screen black, the fixed colour added", 0xC0, 0x01, true, 0x0421},
    };
    for (const auto& c : kCases) {
        ScreenState state = blankstate(1);
        coverbg(state, 0, 4, 1);
        state.cgram[1] = kMain;
        if (c.subbg) {
            coverbg(state, 1, 4, 2, 1);
            state.cgram[18] = kSub;
        }
        state.registers.tm = 0x01;
        state.registers.ts = 0x02;
        state.registers.cgwsel = static_cast<std::uint8_t>(c.cgwsel);
        state.registers.cgadsub = static_cast<std::uint8_t>(c.cgadsub);
        state.registers.fixedcolour = 0x0421;
        const RenderedScreen screen = renderscreen(state);
        EXPECT_EQ(at(screen, 7, 7).colour, c.colour) << c.name;
        EXPECT_EQ(at(screen, 7, 7).index, 1) << c.name;
    }
    // Objects of palettes 0-3 take no colour math.
    for (const int palette : {3, 4}) {
        ScreenState state = blankstate(1);
        placeobject(state, 3, palette);
        state.registers.cgadsub = 0x10;
        state.registers.fixedcolour = 0x0421;
        const RenderedScreen screen = renderscreen(state);
        const std::uint16_t own = state.cgram[static_cast<std::size_t>(129 + 16 * palette)];
        EXPECT_EQ(at(screen, 1, 1).colour, palette < 4 ? own : own + 0x0421) << "palette " << palette;
    }
}

TEST(Renderer, ModeSevenTurnsItsMapThroughTheMatrix)
{
    // Every tile of the map is tile 1, whose column c has colour c + 1;
    // tile 0 has colour 9.
    const auto mode7state = [] {
        ScreenState state = blankstate(7);
        for (int k = 0; k < 128 * 128; ++k) {
            state.vram[static_cast<std::size_t>(2 * k)] = 1;
        }
        for (int p = 0; p < 64; ++p) {
            state.vram[static_cast<std::size_t>(2 * (64 + p) + 1)] = static_cast<std::uint8_t>(p % 8 + 1);
            state.vram[static_cast<std::size_t>(2 * p + 1)] = 9;
        }
        state.registers.matrix = {0x100, 0, 0, 0x100};
        state.registers.tm = 0x01;
        return state;
    };
    const struct {
        const char* name;
        std::int16_t a;
        int m7sel;
        std::int16_t hofs;
        std::string columns; // of x 0-7
        std::int16_t centrex = 0;
    } kCases[] = {
        {"one to one", 0x100, 0x00, 0, "12345678"},
        {"flipped", 0x100, 0x01, 0, "87654321"},
        {"half as large", 0x200, 0x00, 0, "13571357"},
        {"scrolled by 3", 0x100, 0x00, 3, "45678123"},
        {"beyond the large map: transparent", 0x100, 0x80, -8, "00000000"},
        {"beyond the large map: tile 0", 0x100, 0xC0, -8, "99999999"},
        {"beyond the map, repeated", 0x100, 0x00, -8, "12345678"},
        {"centred left of the screen", 0x100, 0x00, -5, "45678123", -5},
    };
    for (const auto& c : kCases) {
        ScreenState state = mode7state();
        state.registers.matrix[0] = c.a;
        state.registers.m7sel = static_cast<std::uint8_t>(c.m7sel);
        state.registers.m7hofs = c.hofs;
        state.registers.m7x = c.centrex;
        const RenderedScreen screen = renderscreen(state);
        std::string columns;
        const int from = (c.m7sel & 1) != 0 ? 248 : 0;
        for (int x = from; x < from + 8; ++x) {
            columns += static_cast<char>('0' + at(screen, x, 50).index);
        }
        EXPECT_EQ(columns, c.columns) << c.name;
    }
}

TEST(Renderer, DirectColourAndMosaic)
{
    // Mode 3's BG1 of 8 bits: pixel 0xFF in palette 7 shows its own colour.
    ScreenState direct = blankstate(3);
    coverbg(direct, 0, 8, 0xFF, 7);
    direct.registers.cgwsel = 0x01;
    const RenderedScreen shown = renderscreen(direct);
    EXPECT_TRUE(at(shown, 3, 3).direct);
    EXPECT_EQ(at(shown, 3, 3).colour, 30 | 30 << 5 | 28 << 10);
    EXPECT_EQ(rowsonscreen(shown)[15].total(), 0U);

    // A mosaic of 4: each block of 4 x 4 shows its top left pixel.
    ScreenState mosaic = blankstate(1);
    coverbg(mosaic, 0, 4, 0);
    drawtile(mosaic, tilesof(0), 4, 1, [](int column) { return column + 1; });
    mosaic.registers.mosaic = 0x31;
    const RenderedScreen blocks = renderscreen(mosaic);
    std::string columns;
    for (int x = 0; x < 8; ++x) {
        columns += static_cast<char>('0' + at(blocks, x, 0).index);
    }
    EXPECT_EQ(columns, "11115555");
}

} // namespace
