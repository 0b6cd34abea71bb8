// kestrel ROM SHOT [PART] run end to end: pictures of a planted row's
// colours in any order, widened as each emulator widens them, saved as PNG
// and BMP with stb_image_write; a faded picture; pictures that cannot be
// searched.
#include "expected.h"
#include "kestreltest.h"
#include "runtool.h"

#include "console/texts.h"
#include "formats/picture.h"
#include "kestreltexts.h"

#include <gtest/gtest.h>

// The writer of the test's pictures.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kBanner = banner("Tintscout", 62);

// A widening of 5-bit levels to 8 bits, as the emulators' screenshots have
// them, a channel at a time: red, green, blue.
using Widen = std::function<std::uint8_t(int channel, int level)>;

std::uint8_t replicated(int, int c) { return static_cast<std::uint8_t>(c << 3 | c >> 2); }
std::uint8_t shifted(int, int c) { return static_cast<std::uint8_t>(c << 3); }
std::uint8_t rgb565(int channel, int c)
{
    const int g6 = c << 1 | c >> 4;
    return channel == 1 ? static_cast<std::uint8_t>(g6 << 2 | g6 >> 4) : replicated(channel, c);
}
// bsnes' gamma 1.5, as its libretro core computes it.
std::uint8_t gamma(int, int c)
{
    const int v8 = c << 3 | c >> 2;
    int v16 = v8 << 8 | v8;
    if (v16 <= 32767) {
        v16 = static_cast<int>(32767 * std::pow(v16 * (1.0 / 32767.0), 1.5));
    }
    return static_cast<std::uint8_t>(v16 >> 8);
}
// The gamma ramp of bsnes-plus and bsnes: the triangular numbers below
// the middle level, then 8 a level, the brightest clipped to 255.
std::uint8_t gammaramp(int, int c)
{
    constexpr int kMiddle = 16;
    return static_cast<std::uint8_t>(c < kMiddle ? c * (c + 1) / 2 : std::min(255, 8 * c + 8));
}

Rgb widened(const Rgb& colour, const Widen& widen)
{
    return {widen(0, colour.red >> 3), widen(1, colour.green >> 3), widen(2, colour.blue >> 3)};
}

void appendbytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A picture of the colours in stripes of 2 pixels, in the order given, with
// alpha; the first column of a PNG transparent pixels of another colour.
std::vector<std::uint8_t> stripes(const std::vector<Rgb>& colours, bool transparentcolumn, int& width, int height)
{
    width = (transparentcolumn ? 2 : 0) + 2 * static_cast<int>(colours.size());
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        if (transparentcolumn) {
            rgba.insert(rgba.end(), {255, 0, 255, 0, 255, 0, 255, 0});
        }
        for (const Rgb& colour : colours) {
            for (int k = 0; k < 2; ++k) {
                rgba.insert(rgba.end(), {colour.red, colour.green, colour.blue, 255});
            }
        }
    }
    return rgba;
}

Bytes png(const std::vector<Rgb>& colours, int height = 8)
{
    int width = 0;
    const std::vector<std::uint8_t> rgba = stripes(colours, true, width, height);
    Bytes bytes;
    stbi_write_png_to_func(appendbytes, &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

// A 24-bit BMP as stb_image_write saves it (bottom-up, no alpha).
Bytes bmp(const std::vector<Rgb>& colours)
{
    int width = 0;
    const std::vector<std::uint8_t> rgba = stripes(colours, false, width, 8);
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    }
    Bytes bytes;
    stbi_write_bmp_to_func(appendbytes, &bytes, width, 8, 3, rgb.data());
    return bytes;
}

// A PNG's signature and header alone, of the size and bit depth given.
Bytes pngheader(std::uint32_t width, std::uint32_t height, std::uint8_t depth)
{
    Bytes bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const std::uint32_t value : {width, height}) {
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
    }
    bytes.insert(bytes.end(), {depth, 2, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

// The row planted at x3001 (its colour 1; its window at x2FFF): colours 1-15.
const Palette kRow = randompalette(900);

Bytes romwithrow()
{
    Bytes rom = randomrom(0x10000, 5);
    plant(rom, 0x3001, kRow, 1, 15);
    return rom;
}

// Colours `first` to `last` of the row, in a shuffled order.
std::vector<Rgb> rowcolours(int first, int last, const Widen& widen)
{
    std::vector<Rgb> colours;
    for (int i = first; i <= last; ++i) {
        colours.push_back(widened(kRow[static_cast<std::size_t>(i)], widen));
    }
    std::shuffle(colours.begin(), colours.end(), std::mt19937(3));
    return colours;
}

using Shot = KestrelTest;

TEST_F(Shot, FindsAPlantedRowFromItsColoursInAnyOrder)
{
    write("game.smc", romwithrow());
    write("shot.png", png(rowcolours(1, 15, replicated)));
    const RunResult result = kestrel({"game.smc", "shot.png"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.rfind(kBanner + "reading shot.png...\nshot.png: 32 x 8 pixels, 15 colours, widened by bit "
                                            "replication (snes9x, Mesen2, bsnes' screenshots)\n"
                                            "game.smc: 65536 bytes, mapping unknown\n"
                                            "searching game.smc for the picture's colours, in any order...\n\n"
                                            " 1. x2FFF (mapping unknown), 15 of the 15 colours, chance ",
                                  0),
              0u)
        << result.output;
    EXPECT_NE(result.output.find(": magpie game.smc x2FFF\n        holds:"), std::string::npos);
    const std::string tail =
        "\nx2FFF holds all 15 colours\n\nThe places are in palettes.tsv too, as tab-separated lines, and in "
        "palettes.png as a picture.\n";
    EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail) << result.output;
    const std::string table = text("palettes.tsv");
    EXPECT_EQ(table.rfind("rank\toffset\taddress\tchance\tcolours\tholds\tcommand\n1\tx2FFF\tmapping unknown\t", 0), 0u)
        << table;
    EXPECT_EQ(files(), (std::set<std::string>{"game.smc", "shot.png", "palettes.tsv", "palettes.png"}));
    const Bytes picture = read("palettes.png");
    EXPECT_EQ(std::string(picture.begin(), picture.begin() + 4), "\x89PNG");

    // A part of the picture: 5 of the colours (the first column and 4
    // stripes), the window that holds them first.
    const RunResult part = kestrel({"game.smc", "shot.png", "10x8+0+0"});
    EXPECT_NE(part.output.find("shot.png: 32 x 8 pixels, the part 10x8+0+0, 4 colours, widened by"), std::string::npos)
        << part.output;
    EXPECT_NE(part.output.find("\n 1. x"), std::string::npos) << part.output;
    EXPECT_NE(part.output.find(" holds all 4 colours\n"), std::string::npos) << part.output;
}

// A ROM of 256 KiB: random bytes, or ROM-like runs of 0x00 and 0xFF between
// random stretches; the row planted as above, its colour 1 black in the
// ROM-like one.
Bytes romlike(bool fill, Palette& row)
{
    Bytes rom = randomrom(0x40000, 9, fill);
    row = kRow;
    if (fill) {
        row[1] = Rgb{0, 0, 0};
    }
    plant(rom, 0x3001, row, 1, 15);
    return rom;
}

TEST_F(Shot, SubsetsOfARowAreFoundFirst)
{
    for (const bool fill : {false, true}) {
        Palette row{};
        write("game.smc", romlike(fill, row));
        for (const std::size_t count : {4, 6, 8, 12}) {
            // `count` of colours 1-15, in a random order.
            std::vector<int> slots(15);
            std::iota(slots.begin(), slots.end(), 1);
            std::shuffle(slots.begin(), slots.end(), std::mt19937(static_cast<std::uint32_t>(count)));
            std::vector<Rgb> colours;
            for (std::size_t k = 0; k < count; ++k) {
                colours.push_back(widened(row[static_cast<std::size_t>(slots[k])], replicated));
            }
            write("shot.png", png(colours));
            const RunResult result = kestrel({"game.smc", "shot.png"});
            const std::string which = std::string(fill ? "ROM-like" : "random") + ", " + std::to_string(count);
            EXPECT_EQ(result.status, 0) << which;
            // The first window holds them all, at the row's parity, its slots over the row's.
            const std::size_t first = result.output.find("\n 1. x");
            ASSERT_NE(first, std::string::npos) << which << "\n" << result.output;
            const long long offset = std::stoll(result.output.substr(first + 6), nullptr, 16);
            EXPECT_EQ(offset % 2, 1) << which;
            EXPECT_LE(std::llabs(offset - 0x2FFF), 28) << which;
            const std::string all = ", " + std::to_string(count) + " of the " + std::to_string(count) + " colours";
            EXPECT_NE(result.output.find(all), std::string::npos) << which << "\n" << result.output;
        }
    }
}

// Rows of colours for a table: random colour words, bit 15 clear, none
// black, from a seed.
std::vector<Palette> tablerows(std::size_t count, std::uint32_t seed)
{
    std::vector<Palette> rows;
    for (std::size_t r = 0; r < count; ++r) {
        Palette row = randompalette(seed + static_cast<std::uint32_t>(r));
        for (Rgb& colour : row) {
            colour.red = static_cast<std::uint8_t>(colour.red | 8);
        }
        rows.push_back(row);
    }
    return rows;
}

// The offset of the first window offered, and the report's line after its
// entry that names a table or a guess.
struct FirstOffer {
    long long offset = -1;
    std::string tableline;
};

FirstOffer firstoffer(const std::string& output)
{
    FirstOffer offer;
    const std::size_t first = output.find("\n 1. x");
    if (first == std::string::npos) {
        return offer;
    }
    offer.offset = std::stoll(output.substr(first + 6), nullptr, 16);
    for (const char* start : {"\n        in a table of ", "\n        no table around: ", "\n        its slots are a guess: "}) {
        const std::size_t line = output.find(start, first);
        const std::size_t next = output.find("\n 2. x", first);
        if (line != std::string::npos && (next == std::string::npos || line < next)) {
            offer.tableline = output.substr(line + 9, output.find('\n', line + 1) - line - 9);
        }
    }
    return offer;
}

// A crop of a few colours of a row in the middle of a game's palette table
// is offered at that row's own offset: in a table of 16-colour rows (colour
// 0 of each 0000), the row's colour 0; in one of 15-colour records 30 bytes
// apart (colour 0 not stored, colour 1 of most a black outline), two bytes
// before the record. At odd and even offsets; black not among the colours.
TEST_F(Shot, ACropIsOfferedAtItsRowInTheTable)
{
    constexpr std::size_t kMiddle = 4;
    for (const bool records : {false, true}) {
        for (const std::size_t at : {0x4000, 0x4321}) {
            const std::size_t stride = records ? 30 : 32;
            std::vector<Palette> rows = tablerows(9, 40);
            Bytes rom = romwithrow();
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (records) {
                    rows[r][1] = r == 6 ? rows[r][1] : Rgb{0, 0, 0};
                } else {
                    rows[r][0] = Rgb{0, 0, 0};
                }
                const Bytes words = snesbytes(rows[r]);
                const std::size_t skipped = records ? 2 : 0;
                std::copy(words.begin() + static_cast<std::ptrdiff_t>(skipped), words.end(),
                          rom.begin() + static_cast<std::ptrdiff_t>(at + stride * r));
            }
            write("game.smc", rom);
            const std::size_t row = at + stride * kMiddle;
            const long long own = static_cast<long long>(records ? row - 2 : row);
            const struct {
                int first;
                int last;
            } crops[] = {{13, 15}, {5, 9}, {2, 8}};
            for (const auto& crop : crops) {
                std::vector<Rgb> colours;
                for (int i = crop.first; i <= crop.last; ++i) {
                    colours.push_back(widened(rows[kMiddle][static_cast<std::size_t>(i)], replicated));
                }
                write("shot.png", png(colours));
                const RunResult result = kestrel({"game.smc", "shot.png"});
                const std::string which = std::string(records ? "records" : "rows") + " at " + std::to_string(at) +
                                          ", colours " + std::to_string(crop.first) + "-" + std::to_string(crop.last);
                EXPECT_EQ(result.status, 0) << which;
                const FirstOffer offer = firstoffer(result.output);
                EXPECT_EQ(offer.offset, own) << which << "\n" << result.output;
                char table[80];
                std::snprintf(table, sizeof table, "in a table of %s from x%zX",
                              records ? "15-colour records" : "16-colour rows", at);
                EXPECT_EQ(offer.tableline, table) << which;
                // The place offered holds the colours in the row's own slots.
                const Bytes bytes = read("game.smc");
                for (int i = crop.first; i <= crop.last; ++i) {
                    const std::size_t word = static_cast<std::size_t>(own) + 2 * static_cast<std::size_t>(i);
                    EXPECT_EQ((bytes[word] | bytes[word + 1] << 8) & 0x7FFF,
                              snesword(rows[kMiddle][static_cast<std::size_t>(i)]))
                        << which << ", colour " << i;
                }
            }
        }
    }
    // A row with nothing regular around it: the window from its first colour
    // found on, and the line that says its slots are a guess.
    write("game.smc", romwithrow());
    write("shot.png", png(rowcolours(4, 8, replicated)));
    const FirstOffer offer = firstoffer(kestrel({"game.smc", "shot.png"}).output);
    EXPECT_EQ(offer.offset, 0x2FFF + 6);
    EXPECT_EQ(offer.tableline, "its slots are a guess: the colours stand in slots 1-5 here, and nothing around shows "
                               "where the game's row starts");
}

// The tables of real games, which are not regular in their words, each a
// crop of a few colours of one row: offered at that row's own offset, the
// table named from its first row. Seven 15-colour records back to back, all
// but the fourth opening with the black outline, the later ones of fewer
// colours ending in runs of 0000 (the odd one cropped, and colours 1-4 of one
// after a run, its black among them); sixteen 16-colour rows, the first
// eight starting with 0000 and five of them holding 0000 in colours 8-12, the
// last eight (sprites') starting with a colour each (colours 13-15 of a row
// with the run cropped, and a sprite row); a lone record between code and
// other data, shown whole.
TEST_F(Shot, ARowOfAnIrregularTableIsOfferedAtItsOwnOffset)
{
    constexpr std::size_t kAt = 0x6000;
    constexpr Rgb kBlack{0, 0, 0};
    struct Layout {
        const char* name;
        bool records;
        std::size_t rows;
        std::size_t row;        // the row cropped
        int first;              // and its colours shown
        int last;
        const char* tableline;  // of the first offer
    };
    const Layout layouts[] = {
        {"an odd record", true, 7, 3, 2, 6, "in a table of 15-colour records from x6000"},
        {"a record ending in 0000", true, 7, 5, 1, 4, "in a table of 15-colour records from x6000"},
        {"colours 13-15 after 0000", false, 16, 2, 13, 15, "in a table of 16-colour rows from x6000"},
        {"a sprite row", false, 16, 11, 4, 9, "in a table of 16-colour rows from x6000"},
        {"a lone record", true, 1, 0, 1, 15, ""},
    };
    for (const Layout& layout : layouts) {
        std::vector<Palette> rows = tablerows(layout.rows, 70);
        Bytes rom = randomrom(0x10000, 11);
        const std::size_t stride = layout.records ? 30 : 32;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            Palette& row = rows[r];
            if (layout.records) {
                // Colour 1 the outline but in the fourth; records 4 on of 9 colours.
                row[1] = r == 3 ? row[1] : kBlack;
                for (std::size_t i = 10; r >= 4 && i < 16; ++i) {
                    row[i] = kBlack;
                }
            } else {
                row[0] = r < 8 ? kBlack : row[0];
                for (std::size_t i = 8; r < 8 && r % 3 != 2 && i <= 12; ++i) {
                    row[i] = kBlack;
                }
            }
            const Bytes words = snesbytes(row);
            const std::size_t skipped = layout.records ? 2 : 0;
            std::copy(words.begin() + static_cast<std::ptrdiff_t>(skipped), words.end(),
                      rom.begin() + static_cast<std::ptrdiff_t>(kAt + stride * r));
        }
        write("game.smc", rom);
        std::vector<Rgb> colours;
        for (int i = layout.first; i <= layout.last; ++i) {
            colours.push_back(widened(rows[layout.row][static_cast<std::size_t>(i)], replicated));
        }
        write("shot.png", png(colours));
        const RunResult result = kestrel({"game.smc", "shot.png"});
        EXPECT_EQ(result.status, 0) << layout.name;
        const FirstOffer offer = firstoffer(result.output);
        const long long own = static_cast<long long>(kAt + stride * layout.row - (layout.records ? 2 : 0));
        EXPECT_EQ(offer.offset, own) << layout.name << "\n" << result.output;
        EXPECT_EQ(offer.tableline, layout.tableline) << layout.name << "\n" << result.output;
        EXPECT_EQ(result.output.find("in no table"), std::string::npos) << layout.name << "\n" << result.output;
    }
}

// A screen of four 16-colour rows stored back to back, its backdrop colour 0
// of the first (the picture's most common colour): each row offered at its
// own offset, whether the rows' colour 0 are black or not, and no colour
// stored in them said to be in no table.
TEST_F(Shot, AScreenOfRowsBackToBackIsOfferedRowByRow)
{
    for (const bool black : {false, true}) {
        std::vector<Palette> rows = tablerows(4, 60);
        Bytes rom = romwithrow();
        constexpr std::size_t kAt = 0x5001;
        std::vector<Rgb> colours;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (black) {
                rows[r][0] = Rgb{0, 0, 0};
            }
            const Bytes words = snesbytes(rows[r]);
            std::copy(words.begin(), words.end(), rom.begin() + static_cast<std::ptrdiff_t>(kAt + 32 * r));
            for (std::size_t i = 1; i < 16; ++i) {
                colours.push_back(widened(rows[r][i], replicated));
            }
        }
        write("game.smc", rom);
        // The backdrop: colour 0 of row 0, over most of the screen.
        std::vector<Rgb> screen(20, widened(rows[0][0], replicated));
        screen.insert(screen.end(), colours.begin(), colours.end());
        write("shot.png", png(screen));
        const RunResult result = kestrel({"game.smc", "shot.png"});
        EXPECT_EQ(result.status, 0);
        std::set<long long> offered;
        for (const char* rank : {"\n 1. x", "\n 2. x", "\n 3. x", "\n 4. x"}) {
            const std::size_t at = result.output.find(rank);
            ASSERT_NE(at, std::string::npos) << result.output;
            offered.insert(std::stoll(result.output.substr(at + 6), nullptr, 16));
        }
        EXPECT_EQ(offered, (std::set<long long>{kAt, kAt + 32, kAt + 64, kAt + 96})) << result.output;
        EXPECT_EQ(result.output.find("in no table"), std::string::npos) << result.output;
    }
}

// A crop of colours that the ROM holds everywhere (its fill of black, white
// and red words) is no evidence, and is told so, not taken for colours set
// by code: so too one with a single colour besides them.
TEST_F(Shot, ColoursTooCommonToTellAreSaidSo)
{
    Bytes rom = romwithrow();
    const std::uint16_t fills[] = {0x0000, 0x7FFF, 0x001F};
    for (std::size_t k = 0; k < 0x6000; k += 2) {
        const std::uint16_t word = fills[k / 0x2000];
        rom[0x8000 + k] = static_cast<std::uint8_t>(word);
        rom[0x8000 + k + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    write("game.smc", rom);
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    const Rgb red{255, 0, 0};
    const struct {
        std::vector<Rgb> colours;
        std::string told;
    } cases[] = {
        {{black, white, red}, "black (0000), 001F and white (7FFF) are in too many places to tell.\n"},
        {{black, white, widened(kRow[5], replicated)},
         "black (0000) and white (7FFF) are in too many places to tell, and " +
             [] {
                 char word[8];
                 std::snprintf(word, sizeof word, "%04X", snesword(kRow[5]));
                 return std::string(word);
             }() +
             " alone cannot place a window.\n"},
    };
    for (const auto& c : cases) {
        write("shot.png", png(c.colours));
        const RunResult result = kestrel({"game.smc", "shot.png"});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.output.find("...\n\nNo window holds 3 or more of the picture's colours where chance would not "
                                     "put them:\n" + c.told),
                  std::string::npos)
            << result.output;
    }
}

// In palettes.png, a window's cells that hold the picture's colours have a
// dot, but for the fill: the black of a row's colour 1 in a ROM full of it.
TEST_F(Shot, ThePictureDotsNoFill)
{
    Palette row{};
    write("game.smc", romlike(true, row));
    std::vector<Rgb> colours;
    std::set<unsigned> words;
    for (std::size_t i = 1; i <= 6; ++i) {
        colours.push_back(widened(row[i], replicated));
        words.insert(snesword(row[i]));
    }
    write("shot.png", png(colours));
    const RunResult result = kestrel({"game.smc", "shot.png"});
    const std::size_t first = result.output.find("\n 1. x");
    ASSERT_NE(first, std::string::npos) << result.output;
    const std::size_t offset = std::stoul(result.output.substr(first + 6), nullptr, 16);
    const Bytes rom = read("game.smc");
    const Bytes png = read("palettes.png");
    const Pixels picture = readpicture(std::string(png.begin(), png.end())).value;
    // Line 1 (the first window's) below one gap: a cell's corner and centre.
    const auto marked = [&picture](std::size_t slot) {
        const int x = 12 * static_cast<int>(slot);
        return picture.colour(61 + x, 9 + 12 + 6) != picture.colour(57 + x, 5 + 12 + 6);
    };
    int fill = 0;
    for (std::size_t slot = 1; slot < 16; ++slot) {
        const unsigned word = (rom[offset + 2 * slot] | rom[offset + 2 * slot + 1] << 8) & 0x7FFF;
        fill += word == 0 ? 1 : 0;
        EXPECT_EQ(marked(slot), word != 0 && words.count(word) == 1) << "slot " << slot << ", " << word;
    }
    EXPECT_GT(fill, 0) << "the window holds black";
}

TEST_F(Shot, EachWideningIsFoundAndUndone)
{
    write("game.smc", romwithrow());
    const struct {
        const char* name;
        Widen widen;
    } cases[] = {
        {"bit replication (snes9x, Mesen2, bsnes' screenshots)", replicated},
        {"a shift by 3 bits", shifted},
        {"RGB565 (the snes9x core in RetroArch)", rgb565},
        {"bsnes' gamma of 1.5 (its libretro core)", gamma},
        {"the gamma ramp of bsnes-plus and bsnes", gammaramp},
    };
    for (const auto& c : cases) {
        // Six of the row's colours, as a PNG and as a BMP.
        write("shot.png", png(rowcolours(4, 9, c.widen)));
        write("shot.bmp", bmp(rowcolours(4, 9, c.widen)));
        for (const char* shot : {"shot.png", "shot.bmp"}) {
            const RunResult result = kestrel({"game.smc", shot});
            EXPECT_NE(result.output.find(std::string(", 6 colours, widened by ") + c.name + "\n"), std::string::npos)
                << c.name << "\n"
                << result.output;
            EXPECT_EQ(result.output.find("approximate"), std::string::npos) << c.name;
            // The colours in slots 4-9 of the window from x2FFF; of windows
            // holding them the one whose first is in slot 1, at x3005.
            EXPECT_NE(result.output.find("\n 1. x3005 (mapping unknown), 6 of the 6 colours"), std::string::npos)
                << c.name << "\n"
                << result.output;
        }
    }
}

TEST_F(Shot, AFadedPictureIsSearchedAsApproximate)
{
    write("game.smc", romwithrow());
    // Each channel a level off, brighter (darker at the top), and between
    // two levels of every widening, as a blended picture's.
    std::vector<Rgb> colours;
    for (int i = 1; i <= 15; ++i) {
        const Rgb colour = kRow[static_cast<std::size_t>(i)];
        const auto off = [](std::uint8_t value) {
            const int level = value >> 3;
            return static_cast<std::uint8_t>(replicated(0, level == 31 ? 30 : level + 1) | 3);
        };
        colours.push_back({off(colour.red), off(colour.green), off(colour.blue)});
    }
    write("shot.png", png(colours));
    const RunResult result = kestrel({"game.smc", "shot.png"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("No widening explains 99.5 % of its pixels (the best "), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("the picture was filtered, scaled, faded or\nblended. Its colours are searched "
                                 "within a level of each channel, and the places found are approximate.\n"),
              std::string::npos)
        << result.output;
    // Searched within a level of each colour: the row is found, whole.
    EXPECT_NE(result.output.find("\n 1. x2FFF (mapping unknown), 15 of the 15 colours"), std::string::npos)
        << result.output;
}

TEST_F(Shot, PicturesThatCannotBeSearchedAreErrors)
{
    write("game.smc", romwithrow());
    const Bytes good = png(rowcolours(1, 15, replicated));
    write("text.png", Bytes{'n', 'o', ' ', 'p', 'n', 'g'});
    write("cut.png", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
    const Bytes bitmap = bmp(rowcolours(1, 15, replicated));
    write("cut.bmp", Bytes(bitmap.begin(), bitmap.end() - 40));
    write("deep.png", pngheader(16, 16, 16));
    write("huge.png", pngheader(5000, 16, 8));
    makedirectory("folder.png");
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"text.png"}, "ERROR. text.png is no PNG, BMP or GIF picture, or one that is cut short or damaged."},
        {{"cut.png"}, "ERROR. cut.png is no PNG, BMP or GIF picture, or one that is cut short or damaged."},
        {{"cut.bmp"}, "ERROR. cut.bmp is no PNG, BMP or GIF picture, or one that is cut short or damaged."},
        {{"deep.png"}, "ERROR. deep.png has 16 bits a channel: save it with 8 (as emulators save their screenshots)."},
        {{"huge.png"}, "ERROR. huge.png is larger than 4096 x 4096 pixels."},
        {{"folder.png"}, "ERROR. folder.png is a folder, not a picture."},
        {{"missing.png"}, "ERROR. missing.png couldn't be found."},
    };
    for (const auto& c : cases) {
        const RunResult result = kestrel({"game.smc", c.arguments[0]});
        EXPECT_EQ(result.output, kBanner + "reading " + c.arguments[0] + "...\n" + c.message + kTerminate + kPauseText)
            << c.message;
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(exists("palettes.tsv"));
    }
}

TEST_F(Shot, PartsAndPicturesOfTooFewColoursAreErrors)
{
    write("game.smc", romwithrow());
    write("shot.png", png(rowcolours(1, 15, replicated)));
    write("two.png", png({Rgb{0, 0, 0}, Rgb{255, 255, 255}}));
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"shot.png", "10x8+3"}, "ERROR. The part \"10x8+3\" is no WxH+X+Y, such as 64x32+120+80."},
        {{"shot.png", "0x8+0+0"}, "ERROR. The part \"0x8+0+0\" is no WxH+X+Y, such as 64x32+120+80."},
        {{"shot.png", "10x8+-1+0"}, "ERROR. The part \"10x8+-1+0\" is no WxH+X+Y, such as 64x32+120+80."},
        {{"shot.png", "10x8+30+0"}, "ERROR. The part 10x8+30+0 lies outside the picture of 32 x 8 pixels."},
        {{"shot.png", "2x8+0+0"}, "ERROR. shot.png, the part 2x8+0+0 holds 0 colours: the search needs 3 or more."},
        {{"two.png"}, "ERROR. two.png holds 2 colours: the search needs 3 or more."},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"game.smc"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult result = kestrel(arguments);
        EXPECT_EQ(result.output, kBanner + "reading " + c.arguments[0] + "...\n" + c.message + kTerminate + kPauseText)
            << c.message;
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(exists("palettes.tsv"));
    }
}

// A screenshot after a colour memory is held against the screen that a
// state draws: after a dump, or of no screen's size, or no picture, it is
// refused before the search, and nothing is written.
TEST_F(Shot, AScreenshotAfterAColourMemoryIsRefusedWhereNoScreenIsHeldAgainstIt)
{
    write("game.smc", romwithrow());
    write("cgram.bin", Bytes(512, 0x11));
    const std::vector<Rgb> black(127, Rgb{0, 0, 0});
    write("screen-sized.png", png(black, 224)); // 256 x 224
    write("cut.png", png(black, 200));
    write("shot.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00});
    struct Case {
        std::string colours;
        std::string shot;
        std::string steps; // after "reading COLOURS..."
        std::string message;
    };
    std::vector<Case> cases = {
        {"cgram.bin", "screen-sized.png", "cgram.bin: the colour memory of 16 rows\n",
         textf(kestrel::kShotWithoutScreen, "cgram.bin", "screen-sized.png")},
        {"cgram.bin", "cgram.bin", "", textf(kestrel::kShotNotPicture, "cgram.bin")},
        {"cgram.bin", "game.smc", "", textf(kestrel::kShotNotPicture, "game.smc")},
        {"cgram.bin", "shot.jpg", "", textf(kestrel::kJpegInput, "shot.jpg")},
        {"cgram.bin", "missing.png", "", textf(kFileMissing, "missing.png")},
    };
    const std::filesystem::path states = otherprogramsfiles("states");
    if (std::filesystem::is_directory(states)) {
        write("scene.state", readfile((states / "retroarch-bsnes-mercury-scene.state").u8string()));
        cases.push_back({"scene.state", "cut.png",
                         "scene.state: RetroArch savestate of the bsnes-mercury core (Balanced profile), the colour "
                         "memory of 16 rows\n",
                         textf(kestrel::kShotNotScreen, "cut.png", 256, 200)});
    } else {
        std::printf("skipped a state held against a cut picture: no savestates of other programs at %s\n",
                    states.u8string().c_str());
    }
    const std::set<std::string> before = files();
    for (const Case& c : cases) {
        const RunResult result = kestrel({"game.smc", c.colours, c.shot});
        EXPECT_EQ(result.output, kBanner + "reading " + c.colours + "...\n" + c.steps + "ERROR. " + c.message +
                                     kTerminate + kPauseText);
        EXPECT_EQ(result.status, 1) << c.shot;
        EXPECT_EQ(files(), before) << c.shot;
    }
}

// A ROM of no bytes has nothing to search, by a picture or a colour memory.
TEST_F(Shot, ARomOfNoBytesIsAnError)
{
    write("game.smc", Bytes{});
    write("shot.png", png(rowcolours(1, 15, replicated)));
    write("cgram.bin", Bytes(512, 0x00));
    for (const char* by : {"shot.png", "cgram.bin"}) {
        const RunResult result = kestrel({"game.smc", by});
        EXPECT_EQ(result.output.substr(result.output.find("\nERROR.") + 1),
                  "ERROR. game.smc holds no bytes: there is nothing in it to search." + kTerminate + kPauseText);
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(exists("palettes.tsv") || exists("palettes.png"));
    }
}

// ImageMagick's WxH, with no offsets, is the part at the top left.
TEST_F(Shot, APartOfWidthAndHeightAloneStartsAtTheTopLeft)
{
    write("game.smc", romwithrow());
    write("shot.png", png(rowcolours(1, 15, replicated)));
    const RunResult alone = kestrel({"game.smc", "shot.png", "16x8"});
    const Bytes table = read("palettes.tsv");
    const RunResult placed = kestrel({"game.smc", "shot.png", "16x8+0+0"});
    EXPECT_EQ(alone.status, 0) << alone.output;
    EXPECT_EQ(alone.output, placed.output);
    EXPECT_EQ(table, read("palettes.tsv"));
}

// What kestrel searches by, given first with a ROM's name after it: the
// arguments are swapped, and the message gives the command to type; nothing
// is searched or written.
TEST_F(Shot, ASearchInputBeforeTheRomIsRefusedWithTheCommandToType)
{
    write("game.sfc", romwithrow());
    write("shot.png", png(rowcolours(1, 15, replicated)));
    write("cgram.bin", Bytes(512, 0x00));
    const std::string state = "#!s9xsnp:0011\nNAM:000004:game";
    write("game.000", Bytes(state.begin(), state.end()));
    const std::string gpl = "GIMP Palette\n0 0 0 black\n";
    write("palette.gpl", Bytes(gpl.begin(), gpl.end()));
    const std::set<std::string> before = files();
    const struct {
        const char* first;
        const char* kind;
    } cases[] = {
        {"shot.png", "a picture"}, {"game.000", "a savestate"}, {"cgram.bin", "a CGRAM dump"},
        {"palette.gpl", "a palette file"}};
    for (const auto& c : cases) {
        const RunResult result = kestrel({c.first, "game.sfc"});
        EXPECT_EQ(result.status, 1) << c.first;
        EXPECT_EQ(result.output, kBanner + "ERROR. " + c.first + " is " + c.kind +
                                     ", and game.sfc a rom's name: the rom comes first. Type\n    kestrel" + kExe +
                                     " game.sfc " + c.first + "\nto search the rom by it." + kTerminate + kPauseText);
        EXPECT_EQ(files(), before) << c.first;
    }
    // A ROM named .bin stays a ROM: it is no dump by its size.
    write("game.bin", romwithrow());
    write("palette.bmp", palettebitmap(randompalette(3)));
    EXPECT_EQ(kestrel({"game.bin", "other.sfc"}).status, 0);
}

} // namespace
