// magpie run end to end in a scratch directory.
#include "expected.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kBanner = banner("Tintpicker", 63);
// Spelled out here instead of taken from magpietexts.h, so a changed wording in the program fails
// the comparison until this text is changed too.
const std::string kRomMissing = "ERROR. Incorrect input parameters.\nPlease type\n     magpie" + kExe +
                                " <rom to open> <offset to extract from>\n\nto use this program correctly\n\n\n";

using Colour = RawColour;

// The whole output of a run that reads `colours`, as the words decode.
std::string extracted(const std::vector<Colour>& colours, bool hexadecimal)
{
    // The pieces stand in the order magpie prints them. The line about the converted offset
    // belongs only to runs whose offset was given in hexadecimal.
    return kBanner + kRomLoaded + (hexadecimal ? kHexOffset : "") + extractedcolours(colours) + kDone;
}

// Works out from the ROM's bytes what magpie should read: 16 pairs, low byte first, with 0xFF for
// each byte at or past the end.
std::vector<Colour> coloursat(const Bytes& rom, std::int64_t offset)
{
    std::vector<Colour> colours;
    // The index is 64 bits wide, so offset 2147483647 plus up to 31 doesn't overflow.
    const auto at = [&](std::int64_t k) -> std::uint8_t {
        return k < static_cast<std::int64_t>(rom.size()) ? rom[static_cast<std::size_t>(k)] : 0xFF;
    };
    for (std::int64_t i = 0; i < 16; ++i) {
        colours.push_back({at(offset + 2 * i), at(offset + 2 * i + 1)});
    }
    return colours;
}

class Magpie : public ToolTest {
protected:
    RunResult magpie(const std::vector<std::string>& arguments, const RunOptions& options = {}) const
    {
        return run(MAGPIE_PATH, arguments, options);
    }

    // palette.tpl must hold exactly these colours, as the layout of the file has them.
    void expecttpl(const std::vector<Colour>& colours) const
    {
        const Bytes tpl = read("palette.tpl");
        // An ASSERT, because the checks below index the bytes directly and would read outside a
        // shorter file. It leaves this function only; the calling test goes on.
        ASSERT_EQ(tpl.size(), 772u);
        // The length is given because the fourth byte is zero, and a string made from the bare
        // literal would end before it.
        EXPECT_EQ(std::string(tpl.begin(), tpl.begin() + 4), std::string("TPL\0", 4));
        for (std::size_t i = 0; i < 16; ++i) {
            // 0x34 and 0x12 make 0x1234, whose levels are 20, 17 and 4; times 8 they give 160, 136
            // and 32. Bit 15 falls out through the masks, so 0xFFFF gives 248 in every channel.
            const unsigned word = colours[i].low | colours[i].high << 8;
            EXPECT_EQ(tpl[4 + 3 * i], (word & 31) * 8) << i;
            EXPECT_EQ(tpl[5 + 3 * i], (word >> 5 & 31) * 8) << i;
            EXPECT_EQ(tpl[6 + 3 * i], (word >> 10 & 31) * 8) << i;
        }
        // The filler starts after the 4 header bytes and 16 x 3 colour bytes.
        const std::string filler(tpl.begin() + 52, tpl.end());
        EXPECT_EQ(filler.rfind("This palette was extracted automatically by Tintpicker", 0), 0u);
        EXPECT_NE(filler.find("www.quillmere.example"), std::string::npos);
        EXPECT_NE(filler.find("Diese Palette wurde von Tintpicker"), std::string::npos);
        // The length 3 brings the zero byte into the set of characters looked for.
        EXPECT_EQ(filler.find_first_of(std::string("\n\r\0", 3)), std::string::npos);
    }
};

TEST_F(Magpie, ShowsAndSavesTheWordsAtAnOddOffset)
{
    Bytes rom = noise(4096);
    // Colour words of the worked examples, and bit 15 set in two of them.
    const Bytes words = {0x1F, 0x7C, 0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0x80, 0x34, 0x12, 0x1F, 0x00,
                         0xE0, 0x03, 0x00, 0x7C, 0x10, 0x42, 0x21, 0x04, 0x99, 0x19, 0x00, 0x00};
    // The 24 bytes set the first 12 colours; the last four come from the noise behind them. 0x7E1
    // is odd, so the words needn't lie on even addresses.
    std::copy(words.begin(), words.end(), rom.begin() + 0x7E1);
    write("game.smc", rom);
    // The third argument must change nothing: magpie uses only the first two.
    const RunResult result = magpie({"game.smc", "x7E1", "ignored"});
    const std::vector<Colour> colours = coloursat(rom, 0x7E1);
    EXPECT_EQ(result.output, extracted(colours, true));
    EXPECT_EQ(result.status, 0);
    expecttpl(colours);
    EXPECT_NE(result.output.find("Rawcolor #1: 01111100 00011111\n"), std::string::npos);
    EXPECT_NE(result.output.find("RGB #01:  248|0|248\n"), std::string::npos);
    EXPECT_NE(result.output.find("RGB #03:  248|248|248\n"), std::string::npos);
    EXPECT_NE(result.output.find("RGB #05:  160|136|32\n"), std::string::npos);
}

TEST_F(Magpie, BytesPastTheEndReadAsFF)
{
    const Bytes rom = noise(1000);
    write("rom.bin", rom);
    // Offset 1000 is the first byte past the end, 5000 lies well beyond it, 969 leaves one byte
    // missing, and 2147483647 is the largest offset allowed, once in each notation.
    const struct {
        const char* argument;
        std::int64_t offset;
        bool hexadecimal;
    } cases[] = {{"1000", 1000, false},
                 {"5000", 5000, false},
                 {"969", 969, false},
                 {"2147483647", 2147483647, false},
                 {"x7FFFFFFF", 2147483647, true}};
    for (const auto& c : cases) {
        const RunResult result = magpie({"rom.bin", c.argument});
        const std::vector<Colour> colours = coloursat(rom, c.offset);
        // The expected text has no note about the end of the ROM, since magpie prints that on
        // standard error.
        EXPECT_EQ(result.output, extracted(colours, c.hexadecimal)) << c.argument;
        EXPECT_EQ(result.status, 0);
        expecttpl(colours);
    }
    // 31 bytes before the end: colour 15 has a real low byte and 0xFF as its high byte.
    EXPECT_EQ(coloursat(rom, 969)[15].low, rom[999]);
    // The ROM must come out of all the runs unchanged.
    EXPECT_EQ(read("rom.bin"), rom);
}

TEST_F(Magpie, SecondRunTruncatesPaletteTpl)
{
    write("rom.bin", noise(100));
    // Longer than the 772 bytes written, so leftovers of the old file would show in the size that
    // expecttpl checks.
    write("palette.tpl", Bytes(2000, 'z'));
    ASSERT_EQ(magpie({"rom.bin", "0"}).status, 0);
    ASSERT_EQ(magpie({"rom.bin", "h10"}).status, 0);
    // The second run read from h10, which is 16, so the colours of the first run must be gone.
    // noise(100) has to return the same bytes on each call for this to hold.
    expecttpl(coloursat(noise(100), 16));
}

TEST_F(Magpie, RomThatCannotBeOpened)
{
    makedirectory("adir");
    // A missing file and a folder must give the same message, and neither may leave a palette.tpl
    // behind.
    for (const char* rom : {"missing.rom", "adir"}) {
        const RunResult result = magpie({rom, "0"});
        EXPECT_EQ(result.output, kBanner + kRomMissing + kTerminate + kPauseText) << rom;
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(exists("palette.tpl"));
    }
}

TEST_F(Magpie, RomReadErrorIsAnError)
{
    makeunreadable("rom.bin");
    const RunResult result = magpie({"rom.bin", "0"});
    // The file opens, so the loading text appears and the failure comes only with the first
    // colour. palette.tpl is saved after all colours are read, hence it must not exist.
    EXPECT_EQ(result.output, kBanner + kRomLoaded + "Reading raw-colors...\nERROR. The rom couldn't be read." +
                                 kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(exists("palette.tpl"));
}

#if !defined(_WIN32)
TEST_F(Magpie, RomThatCannotBePositionedIsAnError)
{
    // cat rom.sfc | magpie /dev/stdin x10: a pipe has no offset 16.
    RunOptions options = withinput(Input::pipe);
    // 1000 bytes would be enough for 16 colours at offset 16, so the error comes from positioning
    // and not from input that is too short.
    options.inputbytes = std::string(1000, '\x11');
    const RunResult result = magpie({"/dev/stdin", "x10"}, options);
    EXPECT_EQ(result.output, kBanner + kRomLoaded + kHexOffset +
                                 "Reading raw-colors...\nERROR. The rom couldn't be read." + kTerminate + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(exists("palette.tpl"));
}
#endif

} // namespace
