// ROM names beyond ASCII, given as they are and through a wildcard: each tool
// finds the file, and the name's UTF-8 bytes reach its output and pallog.log
// unchanged.
#include "runtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// The magpie commands in kestrel's report, run as the user would paste them
// into the shell (sh; on Windows the command processor), for ROM names that
// hold what a shell takes for its own: magpie reads the place reported.
class PrintedCommands : public ToolTest {};

#if defined(_WIN32)
const std::vector<std::string> kShellNames = {"plain.smc", "it's a game & (1).smc", "100% x!,y;z=w ^.smc",
                                              kRomName};
#else
const std::vector<std::string> kShellNames = {"plain.smc", "it's \"a\" $HOME \\ `id` game.smc",
                                              "&;|<>(){}*?[]!#~ x.smc", kRomName};

// The text in single quotes, as the test's own shell script takes it.
std::string singlequoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
#endif

TEST_F(PrintedCommands, RunInTheUsersShell)
{
    Bytes rom(0x2000);
    for (std::size_t k = 0; k < rom.size(); ++k) {
        rom[k] = static_cast<std::uint8_t>(k * 151 + 7);
    }
    const Bytes words = snesbytes(kStored);
    std::copy(words.begin(), words.end(), rom.begin() + 0x1001);
    write("cgram.bin", snesbytes(kStored));
    for (const std::string& name : kShellNames) {
        write(name, rom);
        const RunResult result = run(KESTREL_PATH, {name, "cgram.bin"});
        EXPECT_EQ(result.status, 0) << name << "\n" << result.output;
        const std::size_t at = result.output.find(": magpie ");
        ASSERT_NE(at, std::string::npos) << result.output;
        const std::string command = result.output.substr(at + 2, result.output.find('\n', at) - at - 2);
        if (name == "plain.smc") {
            EXPECT_EQ(command, "magpie plain.smc x1001");
        }
        removetree(path("palette.tpl"));
#if defined(_WIN32)
        // As typed at the prompt (a batch file would take % otherwise).
        std::string magpie = MAGPIE_PATH;
        std::replace(magpie.begin(), magpie.end(), '/', '\\');
        std::string folder = directory();
        std::replace(folder.begin(), folder.end(), '/', '\\');
        std::system(("cd /d \"" + folder + "\" && \"" + magpie + "\"" + command.substr(6) + " <nul >run.out 2>&1").c_str());
#else
        const std::string script = "magpie() { " + singlequoted(MAGPIE_PATH) + " \"$@\"; }\n" + command + " </dev/null\n";
        write("run.sh", Bytes(script.begin(), script.end()));
        std::system(("cd " + singlequoted(directory()) + " && /bin/sh run.sh >run.out 2>&1").c_str());
#endif
        ASSERT_TRUE(exists("palette.tpl")) << command << "\n" << text("run.out");
        const Bytes tpl = read("palette.tpl");
        for (std::size_t i = 0; i < 16; ++i) {
            const Rgb shown = decode(encode(kStored[i]));
            EXPECT_EQ((Rgb{tpl[4 + 3 * i], tpl[5 + 3 * i], tpl[6 + 3 * i]}), shown) << name << ", colour " << i;
        }
        removetree(path(name));
    }
}

} // namespace
