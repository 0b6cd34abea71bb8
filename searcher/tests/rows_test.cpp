// kestrel ROM COLOURS run end to end: rows of a colour memory planted in
// ROMs whole, in pieces and not at all, at odd and even offsets, near the
// end, in copier-headed LoROM and HiROM images with their addresses.
#include "expected.h"
#include "kestreltest.h"
#include "runtool.h"

#include "console/texts.h"
#include "formats/picture.h"
#include "kestreltexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string kBanner = banner("Tintscout", 62);

// 16 rows of colour words, row r from seed r, bit 15 clear.
std::vector<Palette> cgramrows()
{
    std::vector<Palette> rows;
    for (std::uint32_t r = 0; r < 16; ++r) {
        rows.push_back(randompalette(700 + r));
    }
    // Row 2: three colours only, black and white: unused.
    rows[2].fill(Rgb{0, 0, 0});
    rows[2][3] = Rgb{248, 248, 248};
    return rows;
}

const std::vector<Palette> kRows = cgramrows();

Bytes dump(const std::vector<Palette>& rows)
{
    Bytes bytes;
    for (const Palette& row : rows) {
        const Bytes words = snesbytes(row);
        bytes.insert(bytes.end(), words.begin(), words.end());
    }
    return bytes;
}

std::string hex(std::size_t value) { return "x" + upperhex(value); }

// A colour as the picture shows it: its colour word's.
Rgb shown(const Rgb& colour) { return decode(encode(colour)); }

// The picture of the report, decoded: its lines of 16 cells of 10 pixels, 2
// apart, below 4 pixels of margin and after a label of 52; 6 pixels more
// between rows.
struct ScenePicture {
    explicit ScenePicture(const Bytes& png)
    {
        const Outcome<Pixels, PictureProblem> read = readpicture(std::string(png.begin(), png.end()));
        pixels = read.value;
        width = pixels.width;
    }
    Rgb pixel(int x, int y) const { return x < pixels.width && y < pixels.height ? pixels.colour(x, y) : Rgb{1, 2, 3}; }
    // The colour of cell `colour` of line `line`, below `gaps` rows' gaps.
    Rgb cell(int line, int colour, int gaps) const { return pixel(57 + 12 * colour, 5 + 12 * line + 6 * gaps); }
    // A dot at its centre.
    bool marked(int line, int colour, int gaps) const
    {
        return pixel(61 + 12 * colour, 9 + 12 * line + 6 * gaps) != cell(line, colour, gaps);
    }
    Pixels pixels;
    int width = 0;
};

class Rows : public KestrelTest {
protected:
    // The lines of the report of row `row`, up to the next row's.
    static std::string rowreport(const std::string& output, int row)
    {
        char start[16];
        std::snprintf(start, sizeof start, "Row %2d: ", row);
        const std::size_t at = output.find(start);
        if (at == std::string::npos) {
            return "";
        }
        const std::size_t next = output.find("\nRow ", at);
        const std::size_t end = next == std::string::npos ? output.find("\n\n", at) : next;
        return output.substr(at, end - at);
    }
};

TEST_F(Rows, WholeInPiecesUnusedAndNowhere)
{
    Bytes rom = randomrom(0x20000, 1);
    plant(rom, 0x1001, kRows[0], 0, 15); // whole, odd offset
    plant(rom, 0x8000, kRows[1], 1, 15); // whole without colour 0
    plant(rom, 0x3000, kRows[3], 2, 7);  // pieces of 6 and 7 colours; 1 and 8 nowhere
    plant(rom, 0x5001, kRows[3], 9, 15);
    plant(rom, 0x1FFE2, kRows[4], 1, 15); // the last place a row fits
    for (int r = 5; r < 16; ++r) {
        plant(rom, 0x9000 + 0x100 * static_cast<std::size_t>(r), kRows[static_cast<std::size_t>(r)], 3, 5);
    }
    write("game.smc", rom);
    write("cgram.bin", dump(kRows));
    const RunResult result = kestrel({"game.smc", "cgram.bin"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.rfind(kBanner + "reading cgram.bin...\ncgram.bin: the colour memory of 16 rows\n"
                                            "game.smc: 131072 bytes, mapping unknown\n"
                                            "searching game.smc for every row, whole or in pieces...\n\n",
                                  0),
              0u)
        << result.output;
    const std::string row0 = rowreport(result.output, 0);
    EXPECT_EQ(row0.rfind("Row  0: whole at x1001 (mapping unknown), chance ", 0), 0u) << row0;
    EXPECT_NE(row0.find(": magpie game.smc x1001\n"), std::string::npos) << row0;
    EXPECT_EQ(rowreport(result.output, 1).rfind("Row  1: whole at x7FFE (mapping unknown)", 0), 0u);
    const std::string row3 = rowreport(result.output, 3);
    EXPECT_EQ(row3.rfind("Row  3: 13 of its 15 colours in 2 pieces\n        colours 2-7 at x3000 (mapping unknown), "
                         "chance ",
                         0),
              0u)
        << row3;
    EXPECT_NE(row3.find(": magpie game.smc x2FFC\n        colours 9-15 at x5001 (mapping unknown), chance "),
              std::string::npos)
        << row3;
    EXPECT_NE(row3.find(": magpie game.smc x4FEF\n        colours 1 ("), std::string::npos) << row3;
    EXPECT_NE(row3.find(" in no piece: probably set by code, computed or compressed\n"), std::string::npos);
    EXPECT_EQ(rowreport(result.output, 4).rfind("Row  4: whole at x1FFE0 (mapping unknown)", 0), 0u);
    EXPECT_EQ(rowreport(result.output, 2), "Row  2: unused (fewer than 3 distinct colours)");
    // Three random colours are evidence in 128 KiB of random bytes.
    EXPECT_EQ(
        rowreport(result.output, 5).rfind("Row  5: 3 of its 15 colours in 1 piece\n        colours 3-5 at x9500", 0),
        0u)
        << rowreport(result.output, 5);
    const std::string tail =
        "\n\nThe rows are in palettes.tsv too, as tab-separated lines, and in palettes.png as a picture.\n";
    EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail);

    const std::string table = text("palettes.tsv");
    EXPECT_EQ(table.rfind("row\tkind\tfirst\tlast\toffset\taddress\tchance\tcommand\n0\twhole\t0\t15\tx1001\t"
                          "mapping unknown\t",
                          0),
              0u)
        << table;
    EXPECT_NE(table.find("\n2\tunused\t1\t15\t\t\t\t\n"), std::string::npos) << table;
    EXPECT_NE(table.find("\n3\tpiece\t2\t7\tx3000\tmapping unknown\t"), std::string::npos) << table;
    EXPECT_NE(table.find("\tmagpie game.smc x2FFC\n3\tpiece\t9\t15\tx5001\t"), std::string::npos) << table;
    EXPECT_NE(table.find("\n3\tmissing\t1\t1\t\t\t\t\n3\tmissing\t8\t8\t\t\t\t\n"), std::string::npos) << table;
    EXPECT_EQ(files(), (std::set<std::string>{"game.smc", "cgram.bin", "palettes.tsv", "palettes.png"}));

    // The picture: row 0's line, then its place's, the ROM's words from
    // x1001 with colours 1-15 marked; row 1 and its place; row 2, unused,
    // left out; row 3 and its two pieces, the cells of colours 1 and 8
    // unmarked in its line. Each cell outlined, on the background too.
    const ScenePicture picture(read("palettes.png"));
    ASSERT_EQ(picture.width, 250);
    EXPECT_EQ(picture.cell(0, 0, 0), shown(kRows[0][0]));
    EXPECT_FALSE(picture.marked(0, 0, 0));
    EXPECT_EQ(picture.cell(1, 9, 0), shown(kRows[0][9]));
    EXPECT_TRUE(picture.marked(1, 9, 0));
    EXPECT_EQ(picture.cell(3, 0, 1), decode(ColourWord::frombytes(rom[0x7FFE], rom[0x7FFF])));
    EXPECT_FALSE(picture.marked(3, 0, 1));
    EXPECT_EQ(picture.cell(3, 15, 1), shown(kRows[1][15]));
    EXPECT_EQ(picture.cell(4, 2, 2), shown(kRows[3][2]));
    EXPECT_TRUE(picture.marked(4, 2, 2));
    EXPECT_FALSE(picture.marked(4, 1, 2));
    EXPECT_FALSE(picture.marked(4, 8, 2));
    EXPECT_TRUE(picture.marked(5, 7, 2));
    EXPECT_FALSE(picture.marked(5, 8, 2));
    EXPECT_TRUE(picture.marked(6, 9, 2));
    EXPECT_EQ(picture.cell(6, 9, 2), shown(kRows[3][9]));
    const Rgb background = picture.pixel(1, 1);
    EXPECT_NE(picture.pixel(55, 4), background);
    EXPECT_NE(picture.pixel(66, 4), background);
}

// A row held whole twice, as games keep two palettes of the same colours:
// the place in the table where the other rows stand is offered first, the
// earlier place after it.
TEST_F(Rows, ARowHeldTwiceIsOfferedFirstInTheTableOfTheOthers)
{
    Bytes rom = randomrom(0x20000, 7);
    constexpr std::size_t kTable = 0x10000;
    constexpr std::size_t kCopy = 0x2000;
    for (std::size_t r = 0; r < 16; ++r) {
        plant(rom, kTable + 32 * r, kRows[r], 0, 15);
    }
    plant(rom, kCopy, kRows[5], 0, 15);
    write("game.smc", rom);
    const Bytes cgram = dump(kRows);
    write("cgram.bin", cgram);
    const RunResult result = kestrel({"game.smc", "cgram.bin"});
    EXPECT_EQ(result.status, 0) << result.output;
    const std::size_t first = result.output.find("Row  5: ");
    const std::size_t intable = result.output.find("Row  5: whole at x100A0 ");
    const std::size_t copy = result.output.find("Row  5: whole at x2000 ");
    EXPECT_EQ(intable, first) << result.output;
    EXPECT_NE(copy, std::string::npos) << result.output;
    EXPECT_GT(copy, intable) << result.output;
    // Both places hold the row, as the report says.
    for (const std::size_t at : {kTable + 32 * 5, kCopy}) {
        EXPECT_TRUE(std::equal(rom.begin() + static_cast<std::ptrdiff_t>(at + 2),
                               rom.begin() + static_cast<std::ptrdiff_t>(at + 32),
                               cgram.begin() + 5 * 32 + 2))
            << at;
    }
}

TEST_F(Rows, ThreeCommonColoursAreNoEvidence)
{
    // Colours 1-3 black, white and black: the ROM is full of them.
    Palette row = kRows[0];
    row[1] = row[3] = Rgb{0, 0, 0};
    row[2] = Rgb{248, 248, 248};
    Bytes rom(0x10000, 0x00);
    for (std::size_t k = 0; k < rom.size(); k += 4) {
        rom[k] = 0xFF;
        rom[k + 1] = 0x7F;
    }
    write("game.smc", rom);
    write("cgram.bin", dump({row, row}));
    const RunResult result = kestrel({"game.smc", "cgram.bin"});
    EXPECT_EQ(result.status, 0) << result.output;
    // Nothing of the rows is found, which says the ROM is another game's.
    EXPECT_NE(result.output.find("\n\nNo row of cgram.bin is in game.smc, whole or in pieces: game.smc is probably "
                                 "not the game that cgram.bin comes from.\n\nRow  0: "),
              std::string::npos)
        << result.output;
    EXPECT_EQ(
        rowreport(result.output, 0), "Row  0: in no place\n        colours: " + [&] {
            std::string words;
            const Bytes bytes = snesbytes(row);
            for (std::size_t i = 0; i < 16; ++i) {
                char word[8];
                std::snprintf(word, sizeof word, "%s%04X", i == 0 ? "" : " ",
                              static_cast<unsigned>((bytes[2 * i] | bytes[2 * i + 1] << 8) & 0x7FFF));
                words += word;
            }
            return words;
        }());
}

TEST_F(Rows, AddressesOfLoRomAndHiRomImages)
{
    const struct {
        const char* name;
        Bytes rom;
        std::size_t offset; // of colour 0, in the file
        std::string line;
    } cases[] = {
        {"LoROM", headedrom(0x40000, 0x7FB0, 0x20, false), 0x1A2E0,
         "game.smc: 262144 bytes, LoROM\n|Row  0: whole at x1A2E0 ($03:A2E0)"},
        {"LoROM after a copier header", headedrom(0x40000, 0x7FB0, 0x20, true), 0x1A4E0,
         "game.smc: 262656 bytes, LoROM, after a copier header of 512 bytes\n|Row  0: whole at x1A4E0 ($03:A2E0)"},
        {"HiROM after a copier header", headedrom(0x40000, 0xFFB0, 0x21, true), 0x1A4E1,
         "game.smc: 262656 bytes, HiROM, after a copier header of 512 bytes\n|Row  0: whole at x1A4E1 ($C1:A2E1)"},
    };
    for (const auto& c : cases) {
        Bytes rom = c.rom;
        plant(rom, c.offset, kRows[0], 0, 15);
        write("game.smc", rom);
        write("cgram.bin", dump({kRows[0]}));
        const RunResult result = kestrel({"game.smc", "cgram.bin"});
        EXPECT_EQ(result.status, 0) << c.name << "\n" << result.output;
        const std::string mapping = c.line.substr(0, c.line.find('|'));
        const std::string row = c.line.substr(c.line.find('|') + 1);
        EXPECT_NE(result.output.find(mapping), std::string::npos) << c.name << "\n" << result.output;
        EXPECT_NE(result.output.find(row + ", chance "), std::string::npos) << c.name << "\n" << result.output;
        EXPECT_NE(result.output.find(": magpie game.smc " + hex(c.offset) + "\n"), std::string::npos) << c.name;
    }
}

// A palette file's colours are searched as rows of 16, a last row of fewer
// filled with black.
TEST_F(Rows, PaletteFilesAreSearchedAsRows)
{
    Bytes rom = randomrom(0x10000, 3);
    plant(rom, 0x2001, kRows[0], 1, 15);
    plant(rom, 0x6000, kRows[1], 1, 15);
    write("game.smc", rom);
    const auto gimpline = [](const Rgb& colour) {
        return std::to_string(colour.red) + " " + std::to_string(colour.green) + " " + std::to_string(colour.blue) +
               "\n";
    };
    std::string gimp = "GIMP Palette\n";
    std::string jasc = "JASC-PAL\n0100\n20\n";
    for (const Rgb& colour : kRows[0]) {
        gimp += gimpline(colour);
        jasc += gimpline(colour);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        jasc += gimpline(kRows[1][i]);
    }
    write("row.gpl", Bytes(gimp.begin(), gimp.end()));
    write("rows.pal", Bytes(jasc.begin(), jasc.end()));
    Bytes table;
    for (std::size_t r = 0; r < 16; ++r) {
        for (const Rgb& colour : kRows[r]) {
            table.insert(table.end(), {colour.red, colour.green, colour.blue});
        }
    }
    write("cgram.act", table);
    const struct {
        const char* colours;
        const char* read;
        int rows;
    } cases[] = {
        {"row.gpl", "row.gpl: a palette file of 16 colours, searched as 1 row\n", 1},
        {"rows.pal", "rows.pal: a palette file of 20 colours, searched as 2 rows\n", 2},
        {"cgram.act", "cgram.act: a palette file of 256 colours, searched as 16 rows\n", 16},
    };
    for (const auto& c : cases) {
        const RunResult result = kestrel({"game.smc", c.colours});
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(result.output.rfind(kBanner + "reading " + c.colours + "...\n" + c.read, 0), 0u) << result.output;
        EXPECT_EQ(rowreport(result.output, 0).rfind("Row  0: whole at x1FFF (mapping unknown)", 0), 0u) << c.colours;
        // Row 1 of the JASC palette holds colours 0-3 of row 1 and black.
        const std::string row1 = rowreport(result.output, 1);
        if (c.rows == 2) {
            EXPECT_EQ(row1.rfind("Row  1: 3 of its 15 colours in 1 piece\n        colours 1-3 at x6000", 0), 0u)
                << row1;
        } else if (c.rows == 16) {
            EXPECT_EQ(row1.rfind("Row  1: whole at x5FFE (mapping unknown)", 0), 0u) << row1;
        } else {
            EXPECT_EQ(row1, "");
        }
    }
}

// The report without its first lines (what was read), from the ROM's line on.
std::string fromtherom(const std::string& output)
{
    const std::size_t rom = output.find("game.smc: ");
    return rom == std::string::npos ? output : output.substr(rom);
}

// The savestates that emulators wrote: each found as its colour memory is,
// under each of RetroArch's names for its slots, raw, in RASTATE blocks and
// compressed in RZIP chunks alike; one cut short is refused.
// A report without what its state's screen shows.
std::string withoutscreen(const std::string& report)
{
    const std::size_t screen = report.find("\nThe screen that the state draws");
    const std::size_t files = report.find("\nThe rows are in palettes.tsv");
    return screen == std::string::npos ? report : report.substr(0, screen) + report.substr(files);
}

// Of each line of a table, its first `count` columns.
std::string firstcolumns(const std::string& table, std::size_t count)
{
    std::string kept;
    std::size_t start = 0;
    for (std::size_t end = table.find('\n'); end != std::string::npos; start = end + 1, end = table.find('\n', start)) {
        std::size_t cut = start;
        for (std::size_t k = 0; k < count && cut != std::string::npos && cut <= end; ++k) {
            cut = table.find('\t', cut + (k == 0 ? 0 : 1));
        }
        kept += table.substr(start, (cut == std::string::npos || cut > end ? end : cut) - start) + "\n";
    }
    return kept;
}

TEST_F(Rows, GenuineStatesAreSearchedAsTheirColourMemory)
{
    const std::filesystem::path folder = otherprogramsfiles("states");
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no savestates of other programs at " << folder.u8string();
    }
    const auto fixture = [&folder](const std::string& name) { return readfile((folder / name).u8string()); };
    const Bytes rastate = fixture("retroarch-bsnes-mercury-scene.state");
    // RASTATE: the marker, then the block "MEM " and its length.
    const std::size_t length = rastate[12] | rastate[13] << 8 | rastate[14] << 16 | std::size_t{rastate[15]} << 24;
    const Bytes raw(rastate.begin() + 16, rastate.begin() + 16 + static_cast<std::ptrdiff_t>(length));
    const Bytes rzip = fixture("retroarch-bsnes-mercury-scene-rzip.state");
    const struct {
        std::string name;
        Bytes state;
        std::string expected;
        std::string kind;
    } states[] = {
        {"scene.state", rastate, "retroarch-bsnes-mercury-scene", "RetroArch savestate of the bsnes-mercury core"},
        {"scene.state1", rastate, "retroarch-bsnes-mercury-scene", "RetroArch savestate of the bsnes-mercury core"},
        {"scene.state.auto", rzip, "retroarch-bsnes-mercury-scene", "RetroArch savestate of the bsnes-mercury core"},
        {"scene.state12", raw, "retroarch-bsnes-mercury-scene", "RetroArch savestate of the bsnes-mercury core"},
        {"scene.bsa", raw, "retroarch-bsnes-mercury-scene", "bsnes-mercury savestate"},
        {"kirby.mss", fixture("mesen2-kirby-superstar-2.mss"), "mesen2-kirby-superstar-2", "Mesen2 savestate"},
        {"smw.000", fixture("snes9x-aat-smwtitledemo.000"), "snes9x-aat-smwtitledemo", "snes9x savestate"},
        {"Start.state", fixture("gymretro-smw-start.state"), "gymretro-smw-start",
         "RetroArch savestate of the "
         "snes9x core"},
    };
    for (const auto& s : states) {
        const Bytes cgram = fixture("expected/" + s.expected + ".cgram-le.bin");
        // Each row that is used whole in the ROM, at odd and even offsets.
        Bytes rom = randomrom(0x20000, 5);
        for (std::size_t r = 0; r < 16; ++r) {
            std::copy(cgram.begin() + static_cast<std::ptrdiff_t>(32 * r),
                      cgram.begin() + static_cast<std::ptrdiff_t>(32 * r + 32),
                      rom.begin() + static_cast<std::ptrdiff_t>(0x1000 * r + 0x101 * (r % 2)));
        }
        write("game.smc", rom);
        write("cgram.bin", cgram);
        write(s.name, s.state);
        const RunResult fromdump = kestrel({"game.smc", "cgram.bin"});
        const std::string table = text("palettes.tsv");
        const RunResult fromstate = kestrel({"game.smc", s.name});
        EXPECT_EQ(fromstate.status, 0) << s.name;
        EXPECT_NE(fromstate.output.find("\n" + s.name + ": " + s.kind), std::string::npos) << fromstate.output;
        // The rows as the dump's; the state's screen, where it is redrawn, after them.
        EXPECT_EQ(withoutscreen(fromtherom(fromstate.output)), fromtherom(fromdump.output)) << s.name;
        EXPECT_EQ(firstcolumns(text("palettes.tsv"), 8), table) << s.name;
        EXPECT_NE(table.find("\twhole\t"), std::string::npos) << s.name;
    }
    write("cut.state", Bytes(rzip.begin(), rzip.begin() + static_cast<std::ptrdiff_t>(rzip.size() / 2)));
    removetree(path("palettes.tsv"));
    const RunResult cut = kestrel({"game.smc", "cut.state"});
    EXPECT_EQ(cut.output, kBanner +
                              "reading cut.state...\nERROR. cut.state is a damaged RetroArch savestate: its "
                              "compressed chunks (RZIP) don't decompress to the size it states." +
                              kTerminate + kPauseText);
    EXPECT_EQ(cut.status, 1);
    EXPECT_FALSE(exists("palettes.tsv"));
}

// The states of a game against a ROM that holds none of its palettes but long
// runs of 0x00 and 0xFF: the runs of black and white in the states' rows are
// no evidence, and no place is claimed; the report says the ROM is probably
// another game, which the state names. So too a row of a 2-bit background
// (colours 8-15 left zero): its colours 1-7 are found, the zeros are not.
TEST_F(Rows, ZeroFillIsNoEvidence)
{
    Bytes rom = randomrom(0x40000, 6);
    for (std::size_t k = 0; k < rom.size(); k += 0x4000) {
        std::fill(rom.begin() + static_cast<std::ptrdiff_t>(k), rom.begin() + static_cast<std::ptrdiff_t>(k + 0x1800),
                  k % 0x8000 == 0 ? 0x00 : 0xFF);
    }
    const std::filesystem::path folder = otherprogramsfiles("states");
    if (std::filesystem::is_directory(folder)) {
        write("game.smc", rom);
        const struct {
            const char* file;
            const char* game;
        } states[] = {{"mesen2-kirby-superstar-2.mss", "Kirby Super Star (USA).sfc"},
                      {"snes9x-aat-smwtitledemo.000", "my_hack.smc"}};
        for (const auto& s : states) {
            write(s.file, readfile((folder / s.file).u8string()));
            const RunResult result = kestrel({"game.smc", s.file});
            EXPECT_EQ(result.status, 0) << s.file;
            EXPECT_NE(result.output.find(std::string("\n\nNo row of ") + s.file +
                                         " is in game.smc, whole or in "
                                         "pieces: game.smc is probably not the game that " +
                                         s.file + " comes from (the state was saved from " + s.game + ").\n\nRow  0: "),
                      std::string::npos)
                << result.output;
            const std::string table = text("palettes.tsv");
            EXPECT_EQ(table.find("\twhole\t"), std::string::npos) << table;
            EXPECT_EQ(table.find("\tpiece\t"), std::string::npos) << table;
        }
    } else {
        std::printf("skipped the states of other programs: none at %s\n", folder.u8string().c_str());
    }
    // A 2-bit background's row: colours 1-3 of its own, 4-7 of another
    // palette, 8-15 zero.
    Palette row = kRows[5];
    std::fill(row.begin() + 8, row.end(), Rgb{0, 0, 0});
    plant(rom, 0xA001, row, 1, 7);
    write("game.smc", rom);
    write("cgram.bin", dump({row}));
    const RunResult result = kestrel({"game.smc", "cgram.bin"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(rowreport(result.output, 0)
                  .rfind("Row  0: 7 of its 15 colours in 1 piece\n        colours 1-7 at "
                         "xA001 (mapping unknown), chance ",
                         0),
              0u)
        << result.output;
    EXPECT_NE(rowreport(result.output, 0)
                  .find("\n        colours 8-15 (0000) in no piece:"),
              std::string::npos)
        << result.output;
}

// What stands after the ROM and is none of what kestrel searches by is
// refused, naming what it is; nothing is written.
TEST_F(Rows, WhatCannotBeSearchedByIsRefused)
{
    write("game.smc", randomrom(0x1000, 2));
    write("shot.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00});
    write("shot.webp", Bytes{'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '});
    const std::string notes = "Row 3 is the hero's.\r\nRow 4: enemies\n";
    write("notes.txt", Bytes(notes.begin(), notes.end()));
    write("cgram.dat", Bytes(300, 0x01));
    write("game.state3", Bytes(4096, 0x42));
    makedirectory("states");
    // Each refusal by its message's id; the words of one of them checked as
    // the user reads them.
    const struct {
        const char* colours;
        std::string message;
    } cases[] = {
        {"shot.jpg", "ERROR. shot.jpg is a JPEG picture: its colours are changed by the compression. Save a PNG "
                     "screenshot; every emulator can."},
        {"shot.webp", "ERROR. " + textf(kestrel::kWebpInput, "shot.webp")},
        {"notes.txt", "ERROR. " + textf(kestrel::kTextInput, "notes.txt")},
        {"cgram.dat", "ERROR. " + textf(kestrel::kUnknownInput, "cgram.dat", 300LL)},
        {"game.state3", "ERROR. " + textf(kNoStateKind, "game.state3")},
        {"missing.dat", "ERROR. " + textf(kFileMissing, "missing.dat")},
        {"states", "ERROR. " + textf(kestrel::kColoursIsFolder, "states")},
    };
    for (const auto& c : cases) {
        const RunResult result = kestrel({"game.smc", c.colours});
        EXPECT_EQ(result.output, kBanner + "reading " + c.colours + "...\n" + c.message + kTerminate + kPauseText);
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(exists("palettes.tsv") || exists("palettes.png") || exists("pallog.log")) << c.colours;
    }
}

TEST_F(Rows, ColourMemoryThatCannotBeReadIsAnError)
{
    write("game.smc", randomrom(0x1000, 2));
    makedirectory("folder.bin");
    write("short.bin", Bytes(48, 0x00));
    write("bad.000", Bytes(100, 0x41));
    write("bad.gpl", Bytes{'J', 'A', 'S', 'C', '\n'});
    const struct {
        const char* colours;
        std::string message;
    } cases[] = {
        {"missing.bin", "ERROR. missing.bin couldn't be found."},
        {"folder.bin", "ERROR. folder.bin is a folder, not a dump, savestate or palette file."},
        {"bad.gpl", "ERROR. bad.gpl is no GIMP palette: it doesn't start with the line \"GIMP Palette\"."},
        {"short.bin", "ERROR. short.bin is no CGRAM dump: it has 48 bytes, where a dump holds whole rows of 16 "
                      "colour words, 32 to 512 bytes."},
        {"bad.000", "ERROR. bad.000 is no snes9x savestate: it doesn't start with \"#!s9xsnp:\", four digits and a "
                    "line end."},
    };
    for (const auto& c : cases) {
        const RunResult result = kestrel({"game.smc", c.colours});
        EXPECT_EQ(result.output, kBanner + "reading " + c.colours + "...\n" + c.message + kTerminate + kPauseText);
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(exists("palettes.tsv") || exists("palettes.png") || exists("pallog.log")) << c.colours;
    }
    write("cgram.bin", dump(kRows));
    const RunResult result = kestrel({"missing.smc", "cgram.bin"});
    EXPECT_EQ(result.output, kBanner +
                                 "reading cgram.bin...\ncgram.bin: the colour memory of 16 rows\n"
                                 "ERROR. The rom you wanted to search the palette for, couldn't be found." +
                                 kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(exists("palettes.tsv"));

    // The table cannot be written: the report is shown, the error follows.
    write("game.smc", randomrom(0x1000, 2));
    makedirectory("palettes.tsv");
    const RunResult table = kestrel({"game.smc", "cgram.bin"});
    const std::string tail = "ERROR. palettes.tsv couldn't be written." + kTerminate + kPauseText;
    EXPECT_EQ(table.output.substr(table.output.size() - tail.size()), tail);
    EXPECT_EQ(table.status, 1);
    EXPECT_FALSE(exists("palettes.png"));

    // Nor the picture: the table is whole, the error follows.
    removetree(path("palettes.tsv"));
    makedirectory("palettes.png");
    const RunResult picture = kestrel({"game.smc", "cgram.bin"});
    const std::string end = "ERROR. palettes.png couldn't be written." + kTerminate + kPauseText;
    EXPECT_EQ(picture.output.substr(picture.output.size() - end.size()), end);
    EXPECT_EQ(picture.status, 1);
    EXPECT_EQ(text("palettes.tsv").rfind("row\tkind\t", 0), 0u);
}

} // namespace
