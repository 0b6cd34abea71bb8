// weaver run end to end in a scratch directory.
#include "expected.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <bitset>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kBanner = banner("Tintsetter", 62);

// weaver gives this same text for a ROM that is missing, one that is a directory and one that
// can't be written, so the tests of all three share it.
const std::string kRomMissing = "ERROR. Incorrect input parameters.\nThe rom you wanted to insert the palette into, "
                                "couldn't be found.\n\n\n";

// One colour with the forms it takes on its way into the ROM. The expected values are written out
// by hand, not computed, so that a mistake in the conversion can't hide in the test as well.
struct Case {
    Rgb tpl;          // as stored in palette.tpl
    const char* line; // the reduced colour
    const char* bits; // the listing after "ch2: "
    std::uint8_t low, high;
};

// Each channel loses its low three bits, and the word is red + green * 32 + blue * 1024. For 200,
// 100, 50 that gives 25, 12, 6, and 25 + 384 + 6144 = 6553 = 0x1999: low byte 0x99, high byte
// 0x19. The row 7, 15, 8 shows that channels are cut, not rounded: 7 becomes 0 and 15 becomes 1.
const Case kCases[] = {
    {{255, 255, 255}, "31|31|31", "01111111 ch1: 11111111", 0xFF, 0x7F},
    {{248, 0, 0}, "31|0|0", "00000000 ch1: 00011111", 0x1F, 0x00},
    {{0, 248, 0}, "0|31|0", "00000011 ch1: 11100000", 0xE0, 0x03},
    {{0, 0, 248}, "0|0|31", "01111100 ch1: 00000000", 0x00, 0x7C},
    {{7, 15, 8}, "0|1|1", "00000100 ch1: 00100000", 0x20, 0x04},
    {{200, 100, 50}, "25|12|6", "00011001 ch1: 10011001", 0x99, 0x19},
    {{128, 128, 128}, "16|16|16", "01000010 ch1: 00010000", 0x10, 0x42},
    {{0, 0, 0}, "0|0|0", "00000000 ch1: 00000000", 0x00, 0x00},
};

class Weaver : public ToolTest {
protected:
    // The arguments are the ROM, the offset and, for a patch, its name. The offset is decimal as
    // it stands, or hexadecimal after "$" or "x": "120" is 120 and "x10" is 16.
    RunResult weaver(const std::vector<std::string>& arguments, const RunOptions& options = {}) const
    {
        return run(WEAVER_PATH, arguments, options);
    }
};

TEST_F(Weaver, ListsAndWritesEachColour)
{
    std::vector<Rgb> colours;
    std::string lines, listing;
    Bytes words;
    // The eight cases are taken twice to fill the 16 colours of a palette.
    for (int i = 0; i < 16; ++i) {
        const Case& c = kCases[i % 8];
        colours.push_back(c.tpl);
        lines += std::string(c.line) + "\n";
        listing += std::to_string(i) + " ch2: " + c.bits + "\n";
        // The file holds the low byte first, while the listing above prints the high byte (ch2)
        // before the low one (ch1).
        words.insert(words.end(), {c.low, c.high});
    }
    write("palette.tpl", tplbytes(colours));
    // No word here has bit 15 set, and none holds a colour of the palette.
    Bytes rom(256, 0x2A);
    write("game.smc", rom);
    // 0x41 is odd, so this also shows that the palette need not start at an even offset.
    const RunResult result = weaver({"game.smc", "$41"});
    EXPECT_EQ(result.output, kBanner + kTplLoaded + lines + kRomLoaded + kHexOffset + listing + kDone);
    EXPECT_EQ(result.status, 0);
    // The expected ROM is the old one with just these 32 bytes replaced, so the comparison also
    // catches a stray write elsewhere in the file.
    std::copy(words.begin(), words.end(), rom.begin() + 0x41);
    EXPECT_EQ(read("game.smc"), rom);
}

// Bytes around a palette as games store them: colour words with bit 15 set
// (a flag, the next table's data), code, padding.
Bytes gamebytes(std::size_t size, std::uint32_t seed)
{
    Bytes rom(size);
    std::uint32_t state = seed;
    for (auto& byte : rom) {
        // A linear congruential generator in 32-bit unsigned arithmetic, which wraps by
        // definition. The same seed gives the same bytes on each run and platform, so a failing
        // case can be repeated.
        state = state * 1103515245 + 12345;
        // Bits 16 to 23 are taken because the lowest bits of such a generator repeat after very
        // few steps.
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return rom;
}

struct KeptCase {
    const char* name;
    Bytes rom;
    std::size_t offset;
};

// In the last case the palette would end at 170 + 32 = 202, two bytes past the ROM's 200. The
// first 15 words lie inside and the 16th wholly outside; no case has a word that straddles the
// end.
const KeptCase kKeptCases[] = {
    {"EvenOffset", gamebytes(512, 1), 300},
    {"OddOffset", gamebytes(512, 2), 301},
    {"EveryHighByteWithBit7", Bytes(256, 0xFF), 64},
    {"NearTheEnd", gamebytes(200, 3), 170},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KeptCase. Failure messages then show the case's name in place of a dump of its bytes.
void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

// TEST_P needs both bases: the fixture that runs the tools and the interface that supplies
// GetParam.
class Kept : public Weaver, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(Kept, ARoundTripWithMagpieLeavesTheRomAsItWas)
{
    const KeptCase& c = GetParam();
    write("rom.bin", c.rom);
    const std::string offset = std::to_string(c.offset);
    // magpie leaves its palette.tpl in the scratch directory, where the weaver run below picks it
    // up. If this run fails there is nothing to insert, hence ASSERT.
    ASSERT_EQ(run(MAGPIE_PATH, {"rom.bin", offset}).status, 0);
    ASSERT_EQ(weaver({"rom.bin", offset}).status, 0);
    // Words that the ROM holds whole are unchanged; past its end, the
    // colours that magpie read there (0xFF bytes) are written, bit 15 clear.
    Bytes expected = c.rom;
    for (std::size_t at = c.offset; at < c.offset + 32; at += 2) {
        // Reached only by NearTheEnd, at 200: 201 is not below the size of 200, so the expected
        // ROM grows to 202 bytes and ends in FF 7F.
        if (at + 1 >= c.rom.size()) {
            expected.resize(at + 2);
            expected[at] = 0xFF;
            expected[at + 1] = 0x7F;
        }
    }
    EXPECT_EQ(read("rom.bin"), expected);
}

// Bit 15 has no place in a palette of RGB triplets, so weaver can only keep it by taking it from
// the word that stands in the ROM.
TEST_P(Kept, AnEditedColourChangesOnlyItsWordAndKeepsBit15)
{
    const KeptCase& c = GetParam();
    write("rom.bin", c.rom);
    const std::string offset = std::to_string(c.offset);
    ASSERT_EQ(run(MAGPIE_PATH, {"rom.bin", offset}).status, 0);
    // Colour 5 becomes one that no word of the ROM holds.
    Bytes tpl = read("palette.tpl");
    Palette palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        // The triplets start after the four header bytes. Colour 5, edited below, is at bytes 19
        // to 21.
        palette[i] = {tpl[4 + 3 * i], tpl[5 + 3 * i], tpl[6 + 3 * i]};
    }
    // Where red is 8 already, 16 is taken, so the colour differs from the old one in either case.
    // The reduced red is then 1 or 2, and the word 0x0001 or 0x0002.
    palette[5] = {palette[5].red == 8 ? std::uint8_t{16} : std::uint8_t{8}, 0, 0};
    tpl[4 + 3 * 5] = palette[5].red;
    tpl[5 + 3 * 5] = palette[5].green;
    tpl[6 + 3 * 5] = palette[5].blue;
    write("palette.tpl", tpl);
    const RunResult result = weaver({"rom.bin", offset});
    ASSERT_EQ(result.status, 0);
    const Bytes after = read("rom.bin");
    // The expected result is built from the ROM as it was before both runs, so that a change made
    // by magpie would show here too.
    EXPECT_EQ(after, weaved(c.rom, c.offset, palette));
    // Colour 5 begins five words of two bytes after the palette's start. The high byte is the
    // second one, and bit 15 of the word is bit 7 of that byte.
    const std::size_t at = c.offset + 10;
    EXPECT_EQ(after[at + 1] & 0x80, c.rom[at + 1] & 0x80) << "bit 15 of colour 5";
    EXPECT_EQ(after[at] | (after[at + 1] & 0x7F) << 8, snesword(palette[5]));
    // The listing shows the words as they stand in the ROM afterwards.
    const auto bits = [](std::uint8_t byte) { return std::bitset<8>(byte).to_string(); };
    EXPECT_NE(result.output.find("5 ch2: " + bits(after[at + 1]) + " ch1: " + bits(after[at]) + "\n"),
              std::string::npos)
        << result.output;
}

// The names become part of the test names, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Roms, Kept, ::testing::ValuesIn(kKeptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Weaver, GrowsTheRomPastItsEnd)
{
    std::vector<Rgb> colours;
    for (int i = 0; i < 16; ++i) {
        colours.push_back({static_cast<std::uint8_t>(8 * i), static_cast<std::uint8_t>(16 * i), 8});
    }
    write("palette.tpl", tplbytes(colours));
    const Bytes words = snesbytes({colours[0], colours[1], colours[2], colours[3], colours[4], colours[5], colours[6],
                                   colours[7], colours[8], colours[9], colours[10], colours[11], colours[12],
                                   colours[13], colours[14], colours[15]});
    // Three ways to pass the end: 0x7FF0 leaves 16 bytes inside a ROM of 0x8000 and puts 16
    // beyond; 120 leaves a gap of 20 bytes after byte 100; and an empty file gets nothing but the
    // palette.
    const struct {
        std::size_t size;
        const char* argument;
        std::size_t offset;
    } cases[] = {{32768, "x7FF0", 0x7FF0}, {100, "120", 120}, {0, "0", 0}};
    for (const auto& c : cases) {
        write("rom.bin", Bytes(c.size, 0x33));
        ASSERT_EQ(weaver({"rom.bin", c.argument}).status, 0);
        Bytes expected(c.size, 0x33);
        // This cuts or extends to the palette's start. For x7FF0 it drops the last 16 bytes, which
        // the palette replaces; for 120 it fills bytes 100 to 119 with zeros, as weaver must do
        // for the gap.
        expected.resize(c.offset, 0x00);
        expected.resize(c.offset + 32);
        std::copy(words.begin(), words.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(read("rom.bin"), expected) << c.argument;
    }
}

TEST_F(Weaver, ReadsBothFormatsOfPaletteTpl)
{
    // Format 0: RGB triplets; format 2: SNES colour words, low byte first, as
    // Tile Layer Pro saves them. Each file just long enough for 16 colours.
    Bytes rgb = {'T', 'P', 'L', 0};
    Bytes words = {'T', 'P', 'L', 2};
    Bytes expected;
    std::string lines;
    for (int i = 0; i < 16; ++i) {
        const Case& c = kCases[i % 8];
        rgb.insert(rgb.end(), {c.tpl.red, c.tpl.green, c.tpl.blue});
        // Bit 15 set in every other word: it takes no part in the colour.
        words.insert(words.end(), {c.low, static_cast<std::uint8_t>(c.high | (i % 2 == 0 ? 0x80 : 0))});
        expected.insert(expected.end(), {c.low, c.high});
        lines += std::string(c.line) + "\n";
    }
    // Four header bytes and 16 * 3 or 16 * 2 bytes of colours. A longer file would not show that
    // the shortest allowed length is accepted.
    ASSERT_EQ(rgb.size(), 52u);
    ASSERT_EQ(words.size(), 36u);
    for (const Bytes& tpl : {rgb, words}) {
        write("palette.tpl", tpl);
        write("rom.bin", Bytes(64, 0x2A));
        const RunResult result = weaver({"rom.bin", "16"});
        EXPECT_EQ(result.status, 0);
        // Both formats must give the same reduced colours. The output is compared only up to the
        // line about the ROM; the words written are checked in the file below.
        EXPECT_EQ(result.output.substr(0, result.output.find(kRomLoaded)), kBanner + kTplLoaded + lines);
        Bytes rom(64, 0x2A);
        std::copy(expected.begin(), expected.end(), rom.begin() + 16);
        // The braces turn the byte into an int, so the message shows the number 0 or 2 and not a
        // control character.
        EXPECT_EQ(read("rom.bin"), rom) << "format " << int{tpl[3]};
    }
}

// palette.tpl's first bytes, then `size` bytes in all.
Bytes tplstart(const std::string& start, std::size_t size)
{
    Bytes bytes(start.begin(), start.end());
    bytes.resize(size, 0x11);
    return bytes;
}

TEST_F(Weaver, PaletteTplThatHoldsNoPaletteIsRefused)
{
    const std::string nomagic = "palette.tpl is no TPL palette file: it doesn't start with \"TPL\"";
    // The lengths 51 and 35 are each one byte short of what their format needs. An empty file
    // counts as one without the magic, while a bare "TPL" with no format byte is reported as too
    // short for RGB triplets. Strings with "\0" pass their length 4 explicitly, since the
    // constructor would otherwise stop at the zero.
    const struct {
        Bytes tpl;
        std::string message;
    } cases[] = {
        {{}, nomagic},
        {tplstart(std::string("TPX\0", 4), 772), nomagic},
        {tplstart(std::string("TPL\1", 4), 772), "palette.tpl holds its colours in an unknown format: byte 3 is 1, "
                                                 "where TPL files have 0 (RGB triplets) or 2 (SNES colour words)"},
        {tplstart("TPL", 3),
         "palette.tpl is too short for 16 colours: as RGB triplets they take 52 bytes, and it has 3"},
        {tplstart(std::string("TPL\0", 4), 51),
         "palette.tpl is too short for 16 colours: as RGB triplets they take 52 bytes, and it has 51"},
        {tplstart("TPL\2", 35),
         "palette.tpl is too short for 16 colours: as SNES colour words they take 36 bytes, and it has 35"},
    };
    const Bytes rom(64, 0x5C);
    write("rom.bin", rom);
    for (const auto& c : cases) {
        write("palette.tpl", c.tpl);
        // The ROM is not opened: a missing one is not reported.
        for (const char* romname : {"rom.bin", "missing.rom"}) {
            const RunResult result = weaver({romname, "0"});
            EXPECT_EQ(result.output, kBanner + kTplFound + "ERROR. " + c.message + "." + kTerminate + kPauseText);
            EXPECT_EQ(result.status, 1);
        }
        EXPECT_EQ(read("rom.bin"), rom);
    }
}

TEST_F(Weaver, PaletteTplErrorsComeFirst)
{
    // Neither file exists here, so the message shows which of the two is looked for first.
    RunResult result = weaver({"missing.rom", "0"});
    // The folder it looked in, by its full path.
    const std::string missing =
        "ERROR. palette.tpl not found.\nThe tool needs the palette.tpl in the folder it runs in, " +
        std::filesystem::canonical(directory()).string() + "\n\n\n";
    EXPECT_EQ(result.output, kBanner + missing + kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);

    makedirectory("palette.tpl");
    EXPECT_EQ(weaver({"missing.rom", "0"}).output, result.output) << "a directory is no palette.tpl";
    // The directory has to go before a file of the same name can be written.
    std::filesystem::remove(path("palette.tpl"));

    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{0, 0, 0})));
    makedirectory("adir");
    for (const char* rom : {"missing.rom", "adir"}) {
        result = weaver({rom, "0"});
        std::string lines;
        for (int i = 0; i < 16; ++i) {
            lines += "0|0|0\n";
        }
        EXPECT_EQ(result.output, kBanner + kTplLoaded + lines + kRomMissing + kTerminate + kPauseText) << rom;
        EXPECT_EQ(result.status, 1);
    }
    // Opening a ROM for writing must not create it: a mistyped name would otherwise leave a new
    // file behind.
    EXPECT_FALSE(exists("missing.rom"));
}

TEST_F(Weaver, WriteProtectedRomIsNotFound)
{
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    const Bytes rom(100, 0x5C);
    write("rom.bin", rom);
    makereadonly("rom.bin");
    const RunResult result = weaver({"rom.bin", "0"}, permissionsholding());
    // The last reduced colour is followed at once by the error, so nothing is listed or written in
    // between.
    EXPECT_NE(result.output.find("31|31|31\n" + kRomMissing + kTerminate + kPauseText), std::string::npos)
        << result.output;
    EXPECT_EQ(result.status, 1);
    // The note says that it is there, and that a patch needs no write to it.
    EXPECT_EQ(result.errors, "rom.bin is there, but can't be written: it is write-protected, or read-only for you. "
                             "To share the edit,\nweaver" +
                                 kExe +
                                 " rom.bin 0 edit.bps writes it as a patch instead, and needs no write to the "
                                 "rom.\n");
    EXPECT_EQ(read("rom.bin"), rom);
    // The same ROM and offset with a patch name succeed, because the ROM then only has to be read.
    const RunResult patch = weaver({"rom.bin", "0", "edit.bps"}, permissionsholding());
    EXPECT_EQ(patch.status, 0) << patch.output;
    EXPECT_TRUE(exists("edit.bps"));
    EXPECT_EQ(read("rom.bin"), rom);
}

TEST_F(Weaver, PaletteTplReadErrorStopsBeforeTheRom)
{
    makeunreadable("palette.tpl");
    const Bytes rom(100, 0x5C);
    write("rom.bin", rom);
    const RunResult result = weaver({"rom.bin", "0"});
    // The output says that palette.tpl was found but not that it was loaded: the run ends between
    // the two, before the ROM is mentioned.
    EXPECT_EQ(result.output, kBanner + kTplFound + "ERROR. palette.tpl couldn't be read." + kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read("rom.bin"), rom);
}

#if !defined(_WIN32)
TEST_F(Weaver, RomThatCannotBePositionedIsAnError)
{
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    // A pipe opens like a file but can't seek. The run therefore gets past loading the ROM and
    // fails only when it has to go to offset x10.
    RunOptions options = withinput(Input::pipe);
    options.inputbytes = std::string(1000, '\x11');
    const RunResult result = weaver({"/dev/stdin", "x10"}, options);
    const std::string tail =
        kRomLoaded + kHexOffset + "ERROR. The palette couldn't be written into the rom." + kTerminate + kPauseText;
    EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail);
    EXPECT_EQ(result.status, 1);
    // All 1000 bytes must still be in the pipe, so weaver may not read its way forward to the
    // offset either.
    EXPECT_EQ(result.unread, options.inputbytes) << "nothing written";
}

TEST_F(Weaver, AFailedWriteLeavesTheRomAsItWas)
{
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    // A disk that is full once a file reaches 1024 bytes: the ROM grows, or
    // is overwritten in part, before the write fails.
    const struct {
        // The palette at 1000 would end at 1032, eight bytes over the limit. The first case only
        // appends, the second overwrites bytes 1000 to 1009 and then appends, and the third must
        // first fill a gap of 20 bytes. To undo them, weaver has to put back old bytes and also
        // cut the file to its old size.
        std::size_t size;
        const char* offset;
    } cases[] = {{1000, "1000"}, {1010, "1000"}, {1000, "1020"}};
    for (const auto& c : cases) {
        Bytes rom(c.size);
        for (std::size_t k = 0; k < rom.size(); ++k) {
            // The value depends on the position, so bytes put back in the wrong place would show.
            rom[k] = static_cast<std::uint8_t>(k * 7);
        }
        write("rom.bin", rom);
        RunOptions options;
        options.filesizelimit = 1024;
        const RunResult result = weaver({"rom.bin", c.offset}, options);
        const std::string tail =
            "15 ch2: 01111111 ch1: 11111111\nERROR. The palette couldn't be written into the rom." + kTerminate +
            kPauseText;
        EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail) << c.size << " " << c.offset;
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(read("rom.bin"), rom) << c.size << " " << c.offset;
    }
}

// The palette ends at 992 + 32 = 1024, exactly the limit, so the failures in the test above come
// from crossing it and not from the limit being set.
TEST_F(Weaver, AWriteWhollyWithinTheLimitSucceeds)
{
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    write("rom.bin", Bytes(1024, 0x11));
    RunOptions options;
    options.filesizelimit = 1024;
    EXPECT_EQ(weaver({"rom.bin", "992"}, options).status, 0);
    Bytes expected(1024, 0x11);
    for (std::size_t k = 992; k < 1024; k += 2) {
        expected[k] = 0xFF;
        expected[k + 1] = 0x7F;
    }
    EXPECT_EQ(read("rom.bin"), expected);
}

TEST_F(Weaver, AFailedRestoreShowsTheBytesThatStoodThere)
{
    // Past the file-size limit every write fails, the one that puts the old
    // bytes back too: the ROM may be damaged, and its old bytes are shown.
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    Bytes rom(2000);
    for (std::size_t k = 0; k < rom.size(); ++k) {
        // Each byte is the low byte of its own offset, so the 32 bytes at x5E0 must be shown as E0
        // to FF. They lie at 1504 to 1535, inside the ROM but wholly past the limit of 1024.
        rom[k] = static_cast<std::uint8_t>(k);
    }
    write("rom.bin", rom);
    RunOptions options;
    options.filesizelimit = 1024;
    const RunResult result = weaver({"rom.bin", "x5E0"}, options);
    // Word 15 is listed with ch2 as 11111111, not 01111111: its old high byte, at x5FF, is 0xFF,
    // and bit 15 is kept.
    const std::string tail =
        "15 ch2: 11111111 ch1: 11111111\n"
        "ERROR. The palette couldn't be written into the rom, and putting back what stood there failed too:\n"
        "the rom may be damaged. It had 2000 bytes; the 32 bytes at x5E0 were:\n"
        "E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF\n"
        "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF\n"
        "Put them back with a hex editor, or take the rom from your backup." +
        kTerminate + kPauseText;
    // The sizes are unsigned: with a shorter output the subtraction below would wrap round and
    // substr would throw, so the test stops here first.
    ASSERT_GE(result.output.size(), tail.size());
    EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read("rom.bin"), rom) << "nothing could be written";
}
#endif

} // namespace

// What the third argument makes of a run: a patch for the endings .bps and
// .ips in any case; for any other, a refusal before anything is read or
// written, the ROM least of all.
TEST_F(Weaver, OnlyAPatchsEndingMakesAPatchAndAnyOtherWritesNothing)
{
    const Palette palette = randompalette(7);
    const Bytes rom(0x400, 0x2A);
    // Only the last ending counts, so hack.bps.txt is refused, and so are a transposed ending and
    // a name with none.
    const struct {
        const char* argument;
        int status;
        bool patched; // a patch of this name written
    } cases[] = {
        {"hack.bps", 0, true},    {"hack.IPS", 0, true}, {"hack.bsp", 1, false},
        {"hack.patch", 1, false}, {"hack", 1, false},    {"hack.bps.txt", 1, false},
    };
    for (const auto& c : cases) {
        write("palette.tpl", tplbytes({palette.begin(), palette.end()}));
        write("rom.smc", rom);
        const RunResult result = weaver({"rom.smc", "x100", c.argument});
        EXPECT_EQ(result.status, c.status) << c.argument;
        EXPECT_EQ(read("rom.smc"), rom) << c.argument;
        EXPECT_EQ(exists(c.argument), c.patched) << c.argument;
        if (!c.patched) {
            // The error follows the banner directly, with no line about palette.tpl, which shows
            // that the name is checked before the palette is looked for.
            EXPECT_EQ(result.output, kBanner + "ERROR. " + c.argument +
                                         " is no patch's name: a patch ends .bps or .ips (my-hack.bps, my-hack.ips). "
                                         "Nothing is written." +
                                         kTerminate + kPauseText);
            // The whole directory is listed, so a file left under some other name would be noticed
            // too.
            EXPECT_EQ(files(), (std::set<std::string>{"palette.tpl", "rom.smc"})) << c.argument;
        }
        // A patch left here would be in the directory listing of the refused cases that follow.
        // Where none was written, remove just returns false.
        std::filesystem::remove(path(c.argument));
    }
}

// The notes on standard error: the words changed, each with its offset and
// its old and new word; none changed; the ROM grown; while standard output
// stays as it was. In the ROM and in a patch alike.
TEST_F(Weaver, SaysOnStandardErrorWhatItChanged)
{
    // Black is the word 0000, which the zero-filled ROMs hold already, so only colours 5 and 10
    // change anything, at x1000 + 10 = x100A and x1000 + 20 = x1014.
    std::vector<Rgb> colours(16, Rgb{0, 0, 0});
    colours[5] = {248, 0, 0};  // 001F
    colours[10] = {0, 248, 0}; // 03E0
    write("palette.tpl", tplbytes(colours));
    // In TheRomGrows the ROM ends at x1010, after eight of the 16 words. Colour 5 is the one
    // change inside it, and the eight words past the end all count as changed, black or not: 1 + 8
    // = 9. Colour 10 is among those eight and so gets no line of its own.
    const struct {
        const char* name;
        Bytes rom;
        std::vector<std::string> arguments;
        std::string note;
    } cases[] = {
        {"TwoWordsChange",
         Bytes(0x1040, 0x00),
         {"rom.smc", "x1000"},
         "rom.smc: 2 of the 16 words at x1000 changed:\n  x100A  0000 -> 001F\n  x1014  0000 -> 03E0\n"},
        {"TheRomGrows",
         Bytes(0x1010, 0x00),
         {"rom.smc", "x1000"},
         "rom.smc: 9 of the 16 words at x1000 changed:\n  x100A  0000 -> 001F\n  x1010-x101F  past the end: 8 "
         "new words\nrom.smc grows from 4112 to 4128 bytes: the palette reaches past its end.\n"},
        {"InAPatch",
         Bytes(0x1040, 0x00),
         {"rom.smc", "x1000", "edit.bps"},
         "the rom that edit.bps makes: 2 of the 16 words at x1000 changed:\n  x100A  0000 -> 001F\n  x1014  0000 -> "
         "03E0\n"},
    };
    for (const auto& c : cases) {
        write("rom.smc", c.rom);
        const RunResult result = weaver(c.arguments);
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(result.errors, c.note) << c.name;
        EXPECT_EQ(result.output.find("changed"), std::string::npos) << c.name << ": standard output stays";
    }
    // Run again at the same place: the words are there already.
    write("rom.smc", Bytes(0x1040, 0x00));
    // The first run puts the colours in place; only the second is expected to find nothing to
    // change.
    ASSERT_EQ(weaver({"rom.smc", "x1000"}).status, 0);
    const Bytes written = read("rom.smc");
    const RunResult again = weaver({"rom.smc", "x1000"});
    EXPECT_EQ(again.errors, "rom.smc: no word changed: the 16 words at x1000 hold these colours already.\n");
    EXPECT_EQ(read("rom.smc"), written);
}

// A six-digit hexadecimal offset meant as an SNES address grows the ROM, as
// the offset in the file it is; the note says how much and how the address
// is written.
TEST_F(Weaver, AnAddressWithoutItsColonSaysTheRomGrew)
{
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    write("rom.smc", Bytes(0x8000, 0x00));
    const RunResult result = weaver({"rom.smc", "$C074E8"});
    EXPECT_EQ(result.status, 0);
    // $C074E8 is 12612840, and the 32 bytes of the palette bring the file to the 12612872 bytes
    // that the note gives.
    EXPECT_EQ(read("rom.smc").size(), 0xC074E8u + 32);
    // Only this part of the note is looked for, since the count of changed words comes before it.
    EXPECT_NE(result.errors.find("rom.smc grows from 32768 to 12612872 bytes: the palette reaches past its end.\n"
                                 "An SNES address is written with a colon: $C0:74E8.\n"),
              std::string::npos)
        << result.errors;
}
