// What holds alike for every program of the family, one table each: the
// usage with too few arguments, and an output that cannot be written.
#include "expected.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Family : public ToolTest {};

struct UsageCase {
    const char* name;
    const char* program;
    std::string banner;
    std::vector<std::string> arguments;
    std::string usage;
};

const UsageCase kUsageCases[] = {
    {"kestrel",
     KESTREL_PATH,
     banner("Tintscout", 62),
     {},
     "Wrong number of input-parameters.\n\nType\n    kestrel.exe <Rom-filename>\n\nto use this tool\n"},
    {"magpie",
     MAGPIE_PATH,
     banner("Tintpicker", 63),
     {"rom.bin"},
     "Wrong number of input-parameters.\n\nPlease type\n     magpie.exe <rom to open> <offset to extract "
     "from>\n\nto use this tool\n"},
    {"weaver",
     WEAVER_PATH,
     banner("Tintsetter", 62),
     {"rom.bin"},
     "Wrong number of input-parameters.\n\nPlease type\n     weaver.exe <rom to modify> <offset to insert "
     "palette>\n\nto use this tool\n"},
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class Usage : public Family, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, TooFewArgumentsShowTheUsageAndTouchNothing)
{
    const UsageCase& c = GetParam();
    const Bytes rom(100, 0x5C);
    write("rom.bin", rom);
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    const Bytes tpl = read("palette.tpl");
    const RunResult result = run(c.program, c.arguments);
    EXPECT_EQ(result.output, c.banner + c.usage + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read("rom.bin"), rom);
    EXPECT_EQ(read("palette.tpl"), tpl);
    EXPECT_FALSE(exists("pallog.log"));
}

INSTANTIATE_TEST_SUITE_P(Tools, Usage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The listing of 16 white colours as weaver shows it, up to the writing.
std::string weaverlisting()
{
    std::string text = banner("Tintsetter", 62) + kTplLoaded;
    for (int i = 0; i < 16; ++i) {
        text += "31|31|31\n";
    }
    text += kRomLoaded;
    for (int i = 0; i < 16; ++i) {
        text += std::to_string(i) + " ch2: 01111111 ch1: 11111111\n";
    }
    return text;
}

struct OutputCase {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    const char* output;   // the file that cannot be written
    bool directory;       // a directory, else a file on a full disk
    std::string expected; // the whole output
};

const std::string kLogUnwritable = "ERROR. pallog.log couldn't be written.";
const std::string kTplUnwritable = "ERROR. palette.tpl couldn't be written.";
const std::string kKestrelUntilLog = banner("Tintscout", 62) + bitmapok(2, 3) + romopened("rom.bin", 128);
const std::string kMagpieUntilSave =
    banner("Tintpicker", 63) + kRomLoaded + extractedcolours(std::vector<RawColour>(16, RawColour{0x5C, 0x5C}));
const std::string kWeaverRomMissing = "ERROR. Incorrect input parameters.\nThe rom you wanted to insert the palette "
                                      "into, couldn't be found.\n\n\n";

const OutputCase kOutputCases[] = {
    {"KestrelLogIsADirectory",
     KESTREL_PATH,
     {"rom.bin"},
     "pallog.log",
     true,
     kKestrelUntilLog + kLogUnwritable + kTerminate + kPauseText},
    {"KestrelLogOnAFullDisk",
     KESTREL_PATH,
     {"rom.bin"},
     "pallog.log",
     false,
     kKestrelUntilLog + kLogUnwritable + kTerminate + kPauseText},
    {"MagpieTplIsADirectory",
     MAGPIE_PATH,
     {"rom.bin", "0"},
     "palette.tpl",
     true,
     kMagpieUntilSave + kTplUnwritable + kTerminate + kPauseText},
    {"MagpieTplOnAFullDisk",
     MAGPIE_PATH,
     {"rom.bin", "0"},
     "palette.tpl",
     false,
     kMagpieUntilSave + kTplUnwritable + kTerminate + kPauseText},
    {"WeaverRomIsADirectory",
     WEAVER_PATH,
     {"out.rom", "0"},
     "out.rom",
     true,
     banner("Tintsetter", 62) + kTplLoaded +
         [] {
             std::string lines;
             for (int i = 0; i < 16; ++i) {
                 lines += "31|31|31\n";
             }
             return lines;
         }() +
         kWeaverRomMissing + kTerminate + kPauseText},
    {"WeaverRomOnAFullDisk",
     WEAVER_PATH,
     {"out.rom", "0"},
     "out.rom",
     false,
     weaverlisting() + "ERROR. The palette couldn't be written into the rom." + kTerminate + kPauseText},
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class Outputs : public Family, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(Outputs, ThatCannotBeWrittenAreAnError)
{
    const OutputCase& c = GetParam();
    write("palette.bmp", palettebitmap(randompalette(99)));
    write("rom.bin", Bytes(128, 0x5C));
    if (std::string(c.output) != "palette.tpl") {
        write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    }
    if (c.directory) {
        makedirectory(c.output);
    } else {
        makeunwritable(c.output);
    }
    const RunResult result = run(c.program, c.arguments);
    EXPECT_EQ(result.output, c.expected);
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Tools, Outputs, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
