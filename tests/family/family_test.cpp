// What holds alike for the programs of the family, one table each: the usage
// with too few arguments and the help of all four, an output that cannot be
// written, and the offset argument of magpie and weaver.
#include "expected.h"
#include "runtool.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the four command-line programs with chosen arguments and checks the text they print, their
// exit status and the files they leave. Tables of cases drive the parameterised tests, while the
// plain tests hold their cases in local arrays or spell them out. A test first writes its input
// files, then runs a program, then compares the output with text put together from the shared
// helpers. Where weaver and magpie take turns in one test, palette.tpl is removed or rewritten
// between the runs, because one program reads the file that the other writes.
class Family : public ToolTest {};

// The expected output is the banner, then the usage, then the pause text. The arguments are one
// fewer than the program needs: none for kestrel, which needs a rom, and one for the others, which
// need two.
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
     "Wrong number of input-parameters.\n\nType\n    kestrel" + kExe + " <Rom-filename>\n\nto use this tool, or\n    kestrel" +
         kExe + " <Rom-filename> <screenshot> [WxH+X+Y]\n    kestrel" + kExe +
         " <Rom-filename> <CGRAM dump, savestate or palette file>\n\nto find where the rom stores the colours of a "
         "screenshot (PNG, BMP, GIF) or of a part of it,\nor every row of a colour memory. kestrel" +
         kExe + " --help tells more.\n"},
    {"magpie",
     MAGPIE_PATH,
     banner("Tintpicker", 63),
     {"rom.bin"},
     "Wrong number of input-parameters.\n\nPlease type\n     magpie" + kExe +
         " <rom to open> <offset to extract from>\n\nto use this tool. The offset is decimal (32256), hexadecimal "
         "(x7E00) or an SNES address\n('$C0:FE00'), as kestrel prints it. magpie" +
         kExe + " --help tells more.\n"},
    {"weaver",
     WEAVER_PATH,
     banner("Tintsetter", 62),
     {"rom.bin"},
     "Wrong number of input-parameters.\n\nPlease type\n     weaver" + kExe +
         " <rom to modify> <offset to insert palette>\n\nto use this tool, or\n     weaver" + kExe +
         " <rom to modify> <offset to insert palette> <patch.bps or .ips>\n\nto write the change as a patch and leave "
         "the rom as it is. The offset is decimal (32256),\nhexadecimal (x7E00) or an SNES address ('$C0:FE00'). "
         "weaver" +
         kExe + " --help tells more.\n"},
    {"lyrebird",
     LYREBIRD_PATH,
     banner("Tintswap", 62),
     {"palette.tpl"},
     "Wrong number of input-parameters.\n\nPlease type\n     lyrebird" + kExe +
         " <palette to read> <palette to write> [row]\n\nto use this tool: it converts the palette of one row of 16 "
         "colours (0-15, 0 if not given)\nbetween palette.tpl and the files of editors and emulators (.gpl, .pal, "
         ".act, .bin; dumps and\nsavestates read). lyrebird" +
         kExe + " --help tells more.\n"},
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

// The fixture adds WithParamInterface instead of deriving from TestWithParam, which would bring in
// a second testing::Test beside the one that Family already has.
class Usage : public Family, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, TooFewArgumentsShowTheUsageAndTouchNothing)
{
    const UsageCase& c = GetParam();
    const Bytes rom(100, 0x5C);
    // Both files named by the cases exist, so a refusal can only come from the number of arguments
    // and not from a missing file.
    write("rom.bin", rom);
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    const Bytes tpl = read("palette.tpl");
    const RunResult result = run(c.program, c.arguments);
    EXPECT_EQ(result.output, c.banner + c.usage + kPauseText);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read("rom.bin"), rom);
    EXPECT_EQ(read("palette.tpl"), tpl);
    // The comparison of the whole set catches a new file, such as a log or a patch, as well as a
    // lost one. The two reads above catch a changed one.
    EXPECT_EQ(files(), (std::set<std::string>{"palette.tpl", "rom.bin"}));
}

// The last argument names each case in the test's full name. GoogleTest takes only letters, digits
// and underscores there, and no name twice, which binds the name field of the tables that are
// instantiated this way.
INSTANTIATE_TEST_SUITE_P(Tools, Usage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The arguments are joined by single spaces into the usage line. For kestrel the pieces give
// "Usage: kestrel ROM [COLOURS [SHOT] | SHOT [PART]]", so the brackets balance over the whole list
// and not within one entry.
struct HelpCase {
    const char* name;
    const char* program;
    std::string title;
    std::vector<std::string> arguments; // that the usage names
};

const HelpCase kHelpCases[] = {
    {"kestrel", KESTREL_PATH, "Tintscout", {"ROM", "[COLOURS", "[SHOT]", "|", "SHOT", "[PART]]"}},
    {"magpie", MAGPIE_PATH, "Tintpicker", {"ROM", "OFFSET"}},
    {"weaver", WEAVER_PATH, "Tintsetter", {"ROM", "OFFSET", "[PATCH]"}},
    {"lyrebird", LYREBIRD_PATH, "Tintswap", {"FROM", "TO", "[ROW]"}},
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class Help : public Family, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(Help, AndVersionAreShownWithoutAPause)
{
    const HelpCase& c = GetParam();
    std::string usage = std::string("Usage: ") + c.name;
    for (const std::string& argument : c.arguments) {
        usage += " " + argument;
    }
    // The second argument shows that --help wins whatever follows it, even the name of a file that
    // does not exist.
    const RunResult help = run(c.program, {"--help", "ignored"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the output begins with the usage line.
    EXPECT_EQ(help.output.rfind(usage + "\n", 0), 0u) << help.output;
    for (const char* part : {"Exit status: 0", "--version"}) {
        EXPECT_NE(help.output.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(help.output.find(kPauseText), std::string::npos);
    EXPECT_EQ(run(c.program, {"-h"}).output, help.output);
    const RunResult version = run(c.program, {"--version"});
    const std::string lines = std::string(c.name) + " (" + c.title + ") " + kVersionNumber +
                              "\nQuillmere palette tools for SNES ROM images\n";
    // kestrel names the path of its first look too.
    const std::string note = c.name == std::string("kestrel") ? "first look: " : "";
    EXPECT_EQ(version.output.substr(0, lines.size() + note.size()), lines + note);
    // The search starts behind the two known lines. For kestrel the next line break has to be the
    // last character, so its note is a single line, and the name of the path that follows "first
    // look: " is left unchecked. For the others no further line break may come.
    EXPECT_EQ(version.output.find('\n', lines.size()), note.empty() ? std::string::npos : version.output.size() - 1);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(files().empty()) << "no file read or written";
}

INSTANTIATE_TEST_SUITE_P(Tools, Help, ::testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An argument that looks like an option and names no file is refused by
// each tool, naming it; a file of such a name, an offset or a row below zero
// are what they are.
TEST_F(Family, AnUnknownOptionIsNamedAndPointsAtTheHelp)
{
    write("rom.smc", Bytes(256, 0x11));
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    const struct {
        const char* name;
        const char* program;
        std::string banner;
        std::vector<std::string> arguments;
        std::string option;
    } cases[] = {
        {"kestrel", KESTREL_PATH, banner("Tintscout", 62), {"-v"}, "-v"},
        {"kestrel", KESTREL_PATH, banner("Tintscout", 62), {"--verbose", "x.sfc"}, "--verbose"},
        {"magpie", MAGPIE_PATH, banner("Tintpicker", 63), {"-x", "rom.smc", "0"}, "-x"},
        {"weaver", WEAVER_PATH, banner("Tintsetter", 62), {"-V", "rom.smc", "0"}, "-V"},
        {"lyrebird", LYREBIRD_PATH, banner("Tintswap", 62), {"--foo", "a.gpl", "b.tpl"}, "--foo"},
    };
    // The listing is taken after the inputs are written and before the first run, so each refusal
    // is held against the same state.
    const std::set<std::string> before = files();
    const Bytes rom = read("rom.smc");
    for (const auto& c : cases) {
        const RunResult result = run(c.program, c.arguments);
        // The message gives the option as it was typed, and it is refused as the first argument
        // whether or not other arguments follow.
        EXPECT_EQ(result.output, c.banner + "ERROR. " + c.option + " is no option of " + c.name + kExe +
                                     ", and no file of that name is here: " + c.name + kExe +
                                     " --help tells what it takes." + kTerminate + kPauseText);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(files(), before) << c.name;
        EXPECT_EQ(read("rom.smc"), rom);
    }
    // A file named like one is a file; a negative offset is an offset.
    write("-rom.sfc", Bytes(256, 0x11));
    EXPECT_NE(run(MAGPIE_PATH, {"-rom.sfc", "0"}).output.find("Path to file found."), std::string::npos);
    write("-v", Bytes(256, 0x11));
    // This is the argument that the first case above saw refused. The file may only be written
    // after that loop, since its presence is what turns "-v" from an unknown option into a rom.
    EXPECT_NE(run(MAGPIE_PATH, {"-v", "0"}).output.find("Path to file found."), std::string::npos);
    EXPECT_NE(run(MAGPIE_PATH, {"rom.smc", "-16"}).output.find("ERROR. The offset lies before the start of the rom."),
              std::string::npos);
}

// A bare --help would show the help even with a file of that name present. The leading "./" makes
// the argument a path, and the output repeats it with that prefix.
TEST_F(Family, AFileNamedLikeAnOptionIsReachedThroughItsPath)
{
    write("palette.bmp", palettebitmap(randompalette(99)));
    write("--help", Bytes(64, 0x5C));
    const RunResult result = run(KESTREL_PATH, {"./--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("searching for ./--help...\n./--help found."), std::string::npos) << result.output;
}

// The listing of 16 white colours as weaver shows it, up to the writing.
std::string weaverlisting()
{
    // A channel of 248 becomes 31, as 248 / 8 = 31 fits the five bits that a colour word has for
    // each channel.
    std::string text = banner("Tintsetter", 62) + kTplLoaded + repeated("31|31|31\n", 16) + kRomLoaded;
    for (int i = 0; i < 16; ++i) {
        // White is 31 + 31 x 32 + 31 x 1024 = 32767, or 0x7FFF. Its high byte 0x7F is shown as ch2
        // and its low byte 0xFF as ch1, with bit 15 clear.
        text += std::to_string(i) + " ch2: 01111111 ch1: 11111111\n";
    }
    return text;
}

// Each case blocks one output file in one of two ways and gives the whole text expected, so that
// the place where the program stops is checked too.
struct OutputCase {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    const char* output;   // the file that cannot be written
    bool directory;       // a directory, else a file on a full disk
    std::string expected; // the whole output
};

// These strings have to stay above kOutputCases. Objects at namespace scope that are built at run
// time are built in the order of their definitions within a file, and the table copies from them.
const std::string kLogUnwritable = "ERROR. pallog.log couldn't be written.";
const std::string kTplUnwritable = "ERROR. palette.tpl couldn't be written.";
const std::string kKestrelUntilLog = banner("Tintscout", 62) + bitmapok(2, 3) + romopened("rom.bin", 128);
// The rom of the test is filled with 0x5C, so each of the 16 colours read at offset 0 consists of
// two such bytes.
const std::string kMagpieUntilSave =
    banner("Tintpicker", 63) + kRomLoaded + extractedcolours(std::vector<RawColour>(16, RawColour{0x5C, 0x5C}));
// A directory in the place of the rom is reported as a rom that was not found. That happens before
// the binary listing, so the case expects only the 16 colour lines in front of it, while the full
// disk case expects the complete weaverlisting().
const std::string kWeaverRomMissing = "ERROR. Incorrect input parameters.\nThe rom you wanted to insert the palette "
                                      "into, couldn't be found.\n\n\n";

// weaver's cases use out.rom because the test writes rom.bin as an ordinary file for every case.
// The blocked file needs a name that is still free.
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
     banner("Tintsetter", 62) + kTplLoaded + repeated("31|31|31\n", 16) + kWeaverRomMissing + kTerminate + kPauseText},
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
    // palette.tpl is an input for weaver but the blocked output in magpie's cases. There it must
    // not exist beforehand, since the directory or the unwritable file takes its name.
    if (std::string(c.output) != "palette.tpl") {
        write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 248, 248})));
    }
    if (c.directory) {
        makedirectory(c.output);
    } else {
        makeunwritable(c.output);
    }
    const RunResult result = run(c.program, c.arguments);
    // Both ways of blocking the file lead to the same message for kestrel and magpie. Only weaver
    // tells them apart, as its output is also the rom it has to read first.
    EXPECT_EQ(result.output, c.expected);
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Tools, Outputs, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if !defined(_WIN32)
TEST_F(Family, AFailedStandardOutputIsAnError)
{
    write("palette.bmp", palettebitmap(randompalette(99)));
    write("rom.bin", Bytes(128, 0x5C));
    RunOptions options;
    // This is the only difference between the two runs of each program, so a status of 1 in the
    // second run comes from the standard output and not from the arguments or the files.
    options.outputfull = true;
    const struct {
        const char* program;
        std::vector<std::string> arguments;
    } runs[] = {{MAGPIE_PATH, {"rom.bin", "0"}},
                {WEAVER_PATH, {"rom.bin", "0"}},
                {KESTREL_PATH, {"rom.bin"}},
                {LYREBIRD_PATH, {"palette.tpl", "palette.gpl"}}};
    for (const auto& r : runs) {
        // Each run completes, with palette.tpl from magpie's.
        EXPECT_EQ(run(r.program, r.arguments).status, 0) << r.program;
        EXPECT_EQ(run(r.program, r.arguments, options).status, 1) << r.program;
    }
}
#endif

// One struct serves both tables. An accepted case leaves the error empty and a refused one leaves
// the offset at 0, and neither test reads the field that is not meant for it.
struct OffsetCase {
    const char* argument;
    // A refused offset can have this set too: "x-10" and "x80000000" are converted first and only
    // then refused for their value, so the note comes before the error.
    bool hexadecimal;   // "Offset-conversion done." is shown
    std::size_t offset; // of an accepted one
    std::string error;  // of a refused one
};

// Most rows are spellings of one number, 0x7E00 = 7 x 4096 + 14 x 256 = 32256. Hexadecimal needs a
// prefix, while a leading space, a plus sign and a run of zeros do no harm. 0x1001 shows that an
// odd offset is taken as well.
const OffsetCase kAcceptedOffsets[] = {
    {"32256", false, 32256, ""},
    {"x7E00", true, 32256, ""},
    {"h7e00", true, 32256, ""},
    {"$7E00", true, 32256, ""},
    {"$0x7E00", true, 32256, ""},
    {" +32256", false, 32256, ""},
    {"x0000000000000007E00", true, 32256, ""},
    {"0", false, 0, ""},
    {"x1001", true, 0x1001, ""},
    {"0x7E00", true, 32256, ""},
    {"0X7e00", true, 32256, ""},
};

// The rows mark the limits of what is accepted. "X7E00" is malformed although "0X7e00" is not, and
// a longer run of zeros than in the accepted table is refused despite its small value. 2147483648
// is 2^31, the same number as x80000000. 4294967296 is 2^32, which would turn into 0 if it were
// cut to 32 bits. Numbers far below zero still count as negative, not as malformed.
const OffsetCase kRefusedOffsets[] = {
    {"0x7E0G", false, 0, kMalformedOffsetError},     {"7E00", false, 0, kMalformedOffsetError},
    {"X7E00", false, 0, kMalformedOffsetError},      {"notanumber", false, 0, kMalformedOffsetError},
    {"x", false, 0, kMalformedOffsetError},          {"", false, 0, kMalformedOffsetError},
    {"x7E00G1", false, 0, kMalformedOffsetError},    {"x00000000000000007E00", false, 0, kMalformedOffsetError},
    {"-4", false, 0, kNegativeOffsetError},          {"x-10", true, 0, kNegativeOffsetError},
    {"-3000000000", false, 0, kNegativeOffsetError}, {"-99999999999999999999", false, 0, kNegativeOffsetError},
    {"2147483648", false, 0, kTooLargeOffsetError},  {"x80000000", true, 0, kTooLargeOffsetError},
    {"4294967296", false, 0, kTooLargeOffsetError},
};

// The quotes make an empty argument and a leading space visible in a failure message.
void PrintTo(const OffsetCase& c, std::ostream* out) { *out << '"' << c.argument << '"'; }

class AcceptedOffset : public Family, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(AcceptedOffset, IsWhereWeaverWritesAndMagpieReads)
{
    const OffsetCase& c = GetParam();
    // The rom has 33024 bytes, so the 32 bytes of a palette at 32256 end at 32288, inside it.
    // Varied contents make a read from a wrong place show up, which a rom of equal bytes would
    // hide.
    const Bytes rom = noise(0x8100);
    const std::string before = kRomLoaded + (c.hexadecimal ? kHexOffset : "");
    write("rom.bin", rom);
    const Palette inserted = randompalette(3);
    write("palette.tpl", tplbytes({inserted.begin(), inserted.end()}));
    RunResult result = run(WEAVER_PATH, {"rom.bin", c.argument});
    EXPECT_EQ(result.status, 0) << result.output;
    // The listing has to follow directly on the expected notes. A conversion note after a decimal
    // offset, or a missing one after a hexadecimal offset, breaks the match.
    EXPECT_NE(result.output.find(before + "0 ch2: "), std::string::npos) << result.output;
    // The whole file is compared, so a byte changed outside the palette fails as well.
    EXPECT_EQ(read("rom.bin"), weaved(rom, c.offset, inserted));

    // The palette goes so that the check at the end can only be met by a file that magpie made.
    // The rom is written anew because weaver has just changed it.
    std::filesystem::remove(path("palette.tpl"));
    write("rom.bin", rom);
    result = run(MAGPIE_PATH, {"rom.bin", c.argument});
    std::vector<RawColour> colours;
    for (std::size_t i = 0; i < 16; ++i) {
        colours.push_back({rom[c.offset + 2 * i], rom[c.offset + 2 * i + 1]});
    }
    EXPECT_EQ(result.output, banner("Tintpicker", 63) + before + extractedcolours(colours) + kDone);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(exists("palette.tpl"));
}

// No names are made from the arguments here, since characters such as "$" and "+" are not allowed
// in them. The cases go by their number.
INSTANTIATE_TEST_SUITE_P(Arguments, AcceptedOffset, ::testing::ValuesIn(kAcceptedOffsets));

// An instantiation runs every TEST_P of its fixture, so the refused offsets need a fixture of
// their own. Sharing the one above would send them through the test that expects success.
class RefusedOffset : public Family, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(RefusedOffset, TouchesNothing)
{
    const OffsetCase& c = GetParam();
    const Bytes rom = noise(0x8100);
    const std::string refused = kRomLoaded + (c.hexadecimal ? kHexOffset : "") + c.error + kTerminate + kPauseText;
    write("rom.bin", rom);
    const Palette inserted = randompalette(3);
    write("palette.tpl", tplbytes({inserted.begin(), inserted.end()}));
    RunResult result = run(WEAVER_PATH, {"rom.bin", c.argument});
    EXPECT_EQ(result.status, 1);
    // weaver prints its banner and the colours before the refusal, so only the end of its output
    // is compared. The size is asserted first because the unsigned subtraction below would wrap on
    // a shorter output and make substr throw.
    ASSERT_GE(result.output.size(), refused.size());
    EXPECT_EQ(result.output.substr(result.output.size() - refused.size()), refused);
    EXPECT_EQ(read("rom.bin"), rom);

    std::filesystem::remove(path("palette.tpl"));
    result = run(MAGPIE_PATH, {"rom.bin", c.argument});
    // magpie has nothing to show before the rom is loaded, so here the whole output can be
    // compared.
    EXPECT_EQ(result.output, banner("Tintpicker", 63) + refused);
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(exists("palette.tpl"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, RefusedOffset, ::testing::ValuesIn(kRefusedOffsets));

// An SNES address in each of its forms, and 0x, against the file offset that
// the mapping's formula gives: LoROM bank B, address A at (B % $80) x $8000 +
// A - $8000; HiROM at (B % $40) x $10000 + A; a copier header before either.
struct AddressForm {
    const char* argument;
    const char* shown; // as the tools name it; nullptr for an offset in 0x
};

// One rom, with the offset that all its forms have to lead to. The image text is placed word for
// word into the line that explains an address.
struct MappedCase {
    const char* name;
    Bytes rom;
    std::size_t offset;
    std::string image; // "LoROM image after a copier header of 512 bytes"
    std::vector<AddressForm> forms;
};

// Bank 3, address 0xA2E0: 3 x 0x8000 + 0xA2E0 - 0x8000 = 0x1A2E0. $83 gives the same, as 0x83 %
// 0x80 = 3, but the tools keep the bank as typed. With a copier header of 512 bytes (0x200) the
// offset is 0x1A4E0.
const std::vector<AddressForm> kLoRomForms = {
    {"$03:A2E0", "$03:A2E0"}, {"03:A2E0", "$03:A2E0"}, {"$3:a2e0", "$03:A2E0"}, {"$83:A2E0", "$83:A2E0"}};
// All four banks leave 1 when divided by 0x40, so each gives 0x10000 + 0xA2E1 = 0x1A2E1. In banks
// $01 and $81 the rom is only reached from address 0x8000 on, which 0xA2E1 satisfies.
const std::vector<AddressForm> kHiRomForms = {{"$C1:A2E1", "$C1:A2E1"},
                                              {"c1:A2E1", "$C1:A2E1"},
                                              {"$41:A2E1", "$41:A2E1"},
                                              {"$01:A2E1", "$01:A2E1"},
                                              {"$81:A2E1", "$81:A2E1"}};

// The list is taken by value, so the shared constants stay as they are and each case gets its own
// 0x form. The null name means that no explaining line is expected.
std::vector<AddressForm> withhex(std::vector<AddressForm> forms, const char* hex)
{
    forms.push_back({hex, nullptr});
    return forms;
}

TEST_F(Family, SnesAddressesNameTheBytesOfTheirFileOffsets)
{
    const MappedCase cases[] = {
        {"LoROM", headedrom(0x40000, 0x7FB0, 0x20, false), 0x1A2E0, "LoROM image", withhex(kLoRomForms, "0x1A2E0")},
        {"LoROM after a copier header", headedrom(0x40000, 0x7FB0, 0x20, true), 0x1A4E0,
         "LoROM image after a copier header of 512 bytes", withhex(kLoRomForms, "0X1a4e0")},
        {"HiROM", headedrom(0x40000, 0xFFB0, 0x21, false), 0x1A2E1, "HiROM image", withhex(kHiRomForms, "0x1A2E1")},
        {"HiROM after a copier header", headedrom(0x40000, 0xFFB0, 0x21, true), 0x1A4E1,
         "HiROM image after a copier header of 512 bytes", withhex(kHiRomForms, "0x1A4E1")},
    };
    const Palette inserted = randompalette(3);
    for (const MappedCase& c : cases) {
        std::vector<RawColour> colours;
        for (std::size_t i = 0; i < 16; ++i) {
            colours.push_back({c.rom[c.offset + 2 * i], c.rom[c.offset + 2 * i + 1]});
        }
        for (const AddressForm& form : c.forms) {
            // For "$3:a2e0" this gives "$03:A2E0 is x1A2E0 in this LoROM image.", with the bank
            // filled to two digits and the letters in capitals. The general conversion note comes
            // before it for addresses and 0x offsets alike.
            const std::string used = form.shown == nullptr ? ""
                                                           : std::string(form.shown) + " is x" + upperhex(c.offset) +
                                                                 " in this " + c.image + ".\n";
            const std::string before = kRomLoaded + kHexOffset + used;
            // An earlier form leaves its palette.tpl and a changed rom behind, so both are reset
            // for each form. Removing a file that is not there, as in the first round, is no
            // error.
            std::filesystem::remove(path("palette.tpl"));
            write("rom.bin", c.rom);
            RunResult result = run(MAGPIE_PATH, {"rom.bin", form.argument});
            EXPECT_EQ(result.output, banner("Tintpicker", 63) + before + extractedcolours(colours) + kDone)
                << c.name << " " << form.argument;
            EXPECT_EQ(result.status, 0);
            EXPECT_TRUE(exists("palette.tpl"));

            // This replaces the palette that magpie has just extracted. Inserting that one again
            // would leave the rom unchanged and prove nothing.
            write("palette.tpl", tplbytes({inserted.begin(), inserted.end()}));
            result = run(WEAVER_PATH, {"rom.bin", form.argument});
            EXPECT_EQ(result.status, 0) << c.name << " " << form.argument << "\n" << result.output;
            EXPECT_NE(result.output.find(before + "0 ch2: "), std::string::npos) << result.output;
            EXPECT_EQ(read("rom.bin"), weaved(c.rom, c.offset, inserted)) << c.name << " " << form.argument;
        }
    }
}

TEST_F(Family, AnAddressThatNamesNoByteOfTheRomTouchesNothing)
{
    const Bytes lorom = headedrom(0x40000, 0x7FB0, 0x20, false);
    const Bytes hirom = headedrom(0x40000, 0xFFB0, 0x21, false);
    const std::string unreached =
        " names no byte of the rom in this LoROM image: the console has work RAM, its registers or nothing there.";
    const struct {
        // A reference avoids copies of the 262144 bytes. The last case binds it to a temporary,
        // which the braces of the aggregate keep alive as long as the array itself.
        const Bytes& rom;
        const char* argument;
        std::string error;
    } cases[] = {
        {lorom, "$7E:2000", "$7E:2000" + unreached},
        {lorom, "7f:0000", "$7F:0000" + unreached},
        {lorom, "$00:1000", "$00:1000" + unreached},
        {lorom, "$40:1000", "$40:1000" + unreached},
        {hirom, "$80:2100",
         "$80:2100 names no byte of the rom in this HiROM image: the console has work RAM, its registers or nothing "
         "there."},
        {lorom, "$7D:8000", "$7D:8000 lies past the end of this LoROM image of 262144 bytes."},
        {hirom, "$C4:0000", "$C4:0000 lies past the end of this HiROM image of 262144 bytes."},
        {Bytes(0x40000, 0x00), "$00:9001",
         "$00:9001 can't be turned into an offset: the rom's mapping is unknown, as no internal header of LoROM, "
         "HiROM or ExHiROM scores. Give the offset in the file instead."},
    };
    const Palette inserted = randompalette(3);
    for (const auto& c : cases) {
        const std::string refused = kRomLoaded + kHexOffset + "ERROR. " + c.error + kTerminate + kPauseText;
        write("rom.bin", c.rom);
        write("palette.tpl", tplbytes({inserted.begin(), inserted.end()}));
        // The empty string stands for a run without a third argument. With a patch name the
        // refusal has to be the same, and no patch may appear.
        for (const char* patch : {"", "edit.bps"}) {
            std::vector<std::string> arguments = {"rom.bin", c.argument};
            if (*patch != '\0') {
                arguments.push_back(patch);
            }
            const RunResult result = run(WEAVER_PATH, arguments);
            EXPECT_EQ(result.status, 1) << c.argument;
            ASSERT_GE(result.output.size(), refused.size());
            EXPECT_EQ(result.output.substr(result.output.size() - refused.size()), refused) << c.argument;
            EXPECT_EQ(read("rom.bin"), c.rom);
            EXPECT_FALSE(exists("edit.bps"));
        }
        std::filesystem::remove(path("palette.tpl"));
        const RunResult result = run(MAGPIE_PATH, {"rom.bin", c.argument});
        EXPECT_EQ(result.output, banner("Tintpicker", 63) + refused) << c.argument;
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(exists("palette.tpl"));
    }
}

#if !defined(_WIN32)
// A named pipe as the ROM, which nobody writes into: each tool refuses it at
// once, as it refuses any file whose size the system does not tell.
TEST_F(Family, ANamedPipeAsTheRomIsRefusedWithoutWaiting)
{
    // Opening a pipe for reading normally blocks until somebody opens it for writing, so a tool
    // that simply opened this rom would hang here. Without the pipe the runs would only test a
    // missing file, hence the assertion.
    ASSERT_EQ(mkfifo(path("game.smc").c_str(), 0600), 0);
    write("palette.bmp", palettebitmap(randompalette(7)));
    write("cgram.bin", Bytes(512, 0x21));
    write("palette.tpl", tplbytes(std::vector<Rgb>(16, Rgb{248, 0, 0})));
    const struct {
        const char* program;
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {KESTREL_PATH, {"game.smc"}, "ERROR. The rom couldn't be read."},
        {KESTREL_PATH, {"game.smc", "cgram.bin"}, "ERROR. The rom couldn't be read."},
        {MAGPIE_PATH, {"game.smc", "x10"}, "ERROR. The rom couldn't be read."},
        {WEAVER_PATH, {"game.smc", "x10"}, "ERROR. The palette couldn't be written into the rom."},
    };
    for (const auto& c : cases) {
        const RunResult result = run(c.program, c.arguments);
        EXPECT_EQ(result.status, 1) << c.program;
        // What comes before the error differs from program to program, so the comparison starts at
        // the first "ERROR. " and runs to the end, which rules out a second message.
        const std::size_t error = result.output.find("ERROR. ");
        ASSERT_NE(error, std::string::npos) << result.output;
        EXPECT_EQ(result.output.substr(error), c.error + kTerminate + kPauseText) << c.program;
        // The set shows that a refused run leaves no log or other new file behind and does not
        // remove the pipe.
        EXPECT_EQ(files(), (std::set<std::string>{"cgram.bin", "game.smc", "palette.bmp", "palette.tpl"})) << c.program;
    }
}
#endif

} // namespace
