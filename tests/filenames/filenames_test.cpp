// ROM names beyond ASCII, given as they are and through a wildcard: each tool
// finds the file, and the name's UTF-8 bytes reach its output and pallog.log
// unchanged.
#include "runtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Japanese letters, spaces and a character outside the Basic Multilingual
// Plane (four bytes in UTF-8, a surrogate pair in UTF-16).
const std::string kRomName = "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 ROM \xF0\x9F\x8E\xAE.smc";
const std::string kPattern = "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0*";
// lyrebird's palettes: "パレット 🎨.tpl" into "パレット 🎨.act".
const std::string kPaletteStem = "\xE3\x83\x91\xE3\x83\xAC\xE3\x83\x83\xE3\x83\x88 \xF0\x9F\x8E\xA8";
constexpr std::size_t kOffset = 0x11;
constexpr std::size_t kRomSize = 256;

const Palette kStored = randompalette(5);
const Palette kInserted = randompalette(6);

class FileNames;

struct NameCase {
    const char* name;
    const char* program;
    // The file that the first argument names, as it is and through a pattern.
    std::string file;
    std::string pattern;
    std::vector<std::string> after; // the arguments after it
    std::function<void(const FileNames&, const RunResult&)> expect;
};

class FileNames : public ToolTest, public ::testing::WithParamInterface<NameCase> {};

Bytes palettetpl(const Palette& palette) { return tplbytes({palette.begin(), palette.end()}); }

Bytes romwith(const Palette& palette)
{
    Bytes rom(kRomSize, 0x11);
    const Bytes words = snesbytes(palette);
    std::copy(words.begin(), words.end(), rom.begin() + kOffset);
    return rom;
}

const NameCase kCases[] = {
    {"kestrel",
     KESTREL_PATH,
     kRomName,
     kPattern,
     {},
     [](const FileNames& test, const RunResult& result) {
         EXPECT_NE(result.output.find("searching for " + kRomName + "...\n" + kRomName + " found.\n"),
                   std::string::npos);
         EXPECT_NE(result.output.find("size of " + kRomName + " is 256Bytes\nsearching for palette entries in " +
                                      kRomName + "...\n"),
                   std::string::npos);
         EXPECT_NE(result.output.find("\nSearch in " + kRomName + " completed\n"), std::string::npos);
         const std::string log = test.text("pallog.log");
         EXPECT_EQ(log.substr(0, log.find('\n') + 1), "Palette-logfile for " + kRomName + ".\n");
         EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1), "1.\tx11\n");
     }},
    {"magpie",
     MAGPIE_PATH,
     kRomName,
     kPattern,
     {"x11"},
     [](const FileNames& test, const RunResult&) {
         const Bytes tpl = test.read("palette.tpl");
         ASSERT_EQ(tpl.size(), 772u);
         const Bytes expected = palettetpl(kStored);
         EXPECT_TRUE(std::equal(tpl.begin() + 4, tpl.begin() + 52, expected.begin() + 4));
     }},
    {"weaver",
     WEAVER_PATH,
     kRomName,
     kPattern,
     {"x11"},
     [](const FileNames& test, const RunResult&) { EXPECT_EQ(test.read(kRomName), romwith(kInserted)); }},
    {"lyrebird",
     LYREBIRD_PATH,
     kPaletteStem + ".tpl",
     kPaletteStem.substr(0, 9) + "*.tpl",
     {kPaletteStem + ".act"},
     [](const FileNames& test, const RunResult&) {
         const Bytes act = test.read(kPaletteStem + ".act");
         ASSERT_EQ(act.size(), 772u);
         for (std::size_t i = 0; i < 16; ++i) {
             EXPECT_EQ((Rgb{act[3 * i], act[3 * i + 1], act[3 * i + 2]}), kInserted[i]) << i;
         }
     }},
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

TEST_P(FileNames, RomNameIsTakenAsItsUtf8Bytes)
{
    const NameCase& c = GetParam();
    for (const std::string& argument : {c.file, c.pattern}) {
        write("palette.bmp", palettebitmap(kStored));
        write("palette.tpl", palettetpl(kInserted));
        write(kRomName, romwith(kStored));
        write(kPaletteStem + ".tpl", palettetpl(kInserted));
        std::vector<std::string> arguments = {argument};
        arguments.insert(arguments.end(), c.after.begin(), c.after.end());
        const RunResult result = run(c.program, arguments);
        EXPECT_EQ(result.status, 0) << argument << "\n" << result.output;
        c.expect(*this, result);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, FileNames, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
