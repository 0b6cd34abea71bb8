// lyrebird's files in the programs that users edit palettes with, and theirs
// in lyrebird: GIMP in batch mode, with a profile folder of the test's own,
// and Pillow and ImageMagick reading the palette.bmp that it writes.
#include "runtool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kGimp[] = "/usr/bin/gimp-console";
constexpr char kPython[] = "/usr/bin/python3";
constexpr char kConvert[] = "/usr/bin/convert";

// Runs each test against the real programs in a scratch directory. The tests put their input
// there, start the tools and the editors through run, shell and gimp, and compare the files that
// these leave behind.
class Editors : public ToolTest {
protected:
    void SetUp() override
    {
        // std::pair turns the arrays into pointers, which gives all three entries the same type
        // although the strings differ in length; the list needs that. A missing program fails the
        // test instead of skipping it, and the body doesn't run.
        for (const auto& [program, package] :
             {std::pair{kGimp, "gimp"}, std::pair{kPython, "python3-pil"}, std::pair{kConvert, "imagemagick"}}) {
            ASSERT_EQ(access(program, X_OK), 0)
                << program << " is missing: install Debian's " << package << " (scripts/test does)";
        }
    }

    // A shell command in the scratch directory; true when it succeeded.
    bool shell(const std::string& command) const
    {
        // The quotes let the directory contain spaces, though not a single quote. The command goes
        // to the shell as it is, so callers quote its parts themselves. If cd fails, the command
        // doesn't run.
        return std::system(("cd '" + directory() + "' && " + command).c_str()) == 0;
    }

    // Runs Script-Fu in GIMP without a display, its profile in gimp/ (where
    // palettes/ holds its palettes), and quits, saving the palettes it made.
    bool gimp(const std::string& script) const
    {
        // The outer folder comes first, as the inner one is made in it. A test may have made both
        // already, so makedirectory has to accept folders that exist.
        for (const char* folder : {"gimp", "gimp/palettes"}) {
            makedirectory(folder);
        }
        const std::string batch = script + "(gimp-quit 0)\n";
        write("script.scm", Bytes(batch.begin(), batch.end()));
        // $PWD is expanded after the cd and so means the scratch directory; both variables point
        // there to keep the user's own GIMP profile out of the test. GIMP takes its commands from
        // standard input, which is script.scm, and all its output goes to gimp.log for the failure
        // messages.
        return shell("HOME=\"$PWD/gimp\" GIMP2_DIRECTORY=\"$PWD/gimp\" " + std::string(kGimp) +
                     " -i -f -n --batch-interpreter=plug-in-script-fu-eval -b - <script.scm >gimp.log 2>&1");
    }
};

// One "R G B" line for each colour, the same layout that the Script-Fu loop in the first test
// prints.
std::string colourlines(const Palette& palette)
{
    std::string lines;
    for (const Rgb& colour : palette) {
        lines +=
            std::to_string(colour.red) + " " + std::to_string(colour.green) + " " + std::to_string(colour.blue) + "\n";
    }
    return lines;
}

TEST_F(Editors, GimpLoadsTheGplThatLyrebirdWrites)
{
    const Palette palette = randompalette(71);
    write("palette.tpl", tplbytes({palette.begin(), palette.end()}));
    // The folder doesn't exist yet, so the output can't be created and the run must end with
    // status 1. The same command succeeds once the folders are there.
    ASSERT_EQ(run(LYREBIRD_PATH, {"palette.tpl", "gimp/palettes/snes row.gpl"}).status, 1) << "no folder yet";
    makedirectory("gimp");
    makedirectory("gimp/palettes");
    ASSERT_EQ(run(LYREBIRD_PATH, {"palette.tpl", "gimp/palettes/snes row.gpl"}).status, 0);
    // GIMP names the palette after the file's Name: line, and lists its colours.
    ASSERT_TRUE(gimp("(let* ((name \"snes row\")\n"
                     "       (count (car (gimp-palette-get-info name)))\n"
                     "       (port (open-output-file \"colours.txt\")))\n"
                     "  (display (car (gimp-palette-get-columns name)) port) (newline port)\n"
                     "  (let loop ((i 0))\n"
                     "    (when (< i count)\n"
                     "      (let ((c (car (gimp-palette-entry-get-color name i))))\n"
                     "        (display (car c) port) (display \" \" port) (display (cadr c) port)\n"
                     "        (display \" \" port) (display (caddr c) port) (newline port))\n"
                     "      (loop (+ i 1))))\n"
                     "  (close-output-port port))\n"))
        << text("gimp.log");
    // The first line is the number of columns that GIMP took from the file, 16, followed by the
    // colours in their order.
    EXPECT_EQ(text("colours.txt"), "16\n" + colourlines(palette));
}

TEST_F(Editors, APaletteThatGimpSavesGoesIntoTheRom)
{
    // Channels that are no multiples of 8: the top five bits go into the ROM.
    Palette palette = randompalette(72);
    // Cut to five bits, these become 31, 0, 16 and, in the next line, 1, 31, 4. Rounding to the
    // nearest level would turn the 7 into 1 and fail the test.
    palette[1] = {255, 7, 128};
    palette[2] = {9, 250, 33};
    std::string script = "(let ((p (car (gimp-palette-new \"From GIMP\"))))\n";
    // Adds one entry for each colour, in order, inside the let that holds the new palette; the
    // parenthesis after the loop closes it.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        script += "  (gimp-palette-add-entry p \"colour " + std::to_string(i) + "\" (list " +
                  std::to_string(palette[i].red) + " " + std::to_string(palette[i].green) + " " +
                  std::to_string(palette[i].blue) + "))\n";
    }
    script += ")\n";
    ASSERT_TRUE(gimp(script)) << text("gimp.log");
    // The file name has a hyphen where the palette's name has a space.
    ASSERT_TRUE(exists("gimp/palettes/From-GIMP.gpl")) << text("gimp.log");

    ASSERT_EQ(run(LYREBIRD_PATH, {"gimp/palettes/From-GIMP.gpl", "palette.tpl"}).status, 0);
    Bytes rom(256, 0x44);
    write("game.smc", rom);
    ASSERT_EQ(run(WEAVER_PATH, {"game.smc", "x11"}).status, 0);
    const Bytes words = snesbytes(palette);
    // The 16 words take 32 bytes, 0x11 to 0x30. The whole ROM is compared, so a byte changed
    // outside that range fails the test too.
    std::copy(words.begin(), words.end(), rom.begin() + 0x11);
    EXPECT_EQ(read("game.smc"), rom);
}

TEST_F(Editors, ImageProgramsReadThePaletteBmpOfACgramRow)
{
    // An emulator's CGRAM dump: 16 rows of 16 colour words. Row 3 becomes
    // palette.bmp, and kestrel finds where the ROM keeps it.
    Bytes cgram;
    Palette row3{};
    // Each row has its own seed, so taking the wrong row shows. Row 3 lies in bytes 96 to 127 of
    // the 512. Its colours are later compared as they are, so randompalette must give colours that
    // survive the way through a colour word.
    for (std::uint32_t row = 0; row < 16; ++row) {
        const Palette palette = randompalette(200 + row);
        const Bytes words = snesbytes(palette);
        cgram.insert(cgram.end(), words.begin(), words.end());
        if (row == 3) {
            row3 = palette;
        }
    }
    write("cgram.bin", cgram);
    ASSERT_EQ(run(LYREBIRD_PATH, {"cgram.bin", "palette.bmp", "3"}).status, 0);

    std::string expected;
    for (const Rgb& colour : row3) {
        expected +=
            std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue) + "\n";
    }
    // The Python code stands in single quotes for the shell and therefore uses only double quotes
    // itself. It prints the upper line of eight pixels first, so the colours must run from left to
    // right and top to bottom, 0 to 7 and then 8 to 15.
    ASSERT_TRUE(shell(std::string(kPython) +
                      " -c 'from PIL import Image\n"
                      "image = Image.open(\"palette.bmp\")\n"
                      "assert image.size == (8, 2) and image.mode == \"RGB\", (image.size, image.mode)\n"
                      "for y in range(2):\n"
                      "    for x in range(8):\n"
                      "        print(\"%d,%d,%d\" % image.getpixel((x, y)))' >pillow.txt"));
    EXPECT_EQ(text("pillow.txt"), expected);
    // The rgb: output is bare bytes without a header, three for each pixel, so 16 pixels give 48
    // bytes.
    ASSERT_TRUE(shell(std::string(kConvert) + " palette.bmp -depth 8 rgb:pixels.rgb"));
    EXPECT_EQ(read("pixels.rgb"), [&] {
        Bytes pixels;
        for (const Rgb& colour : row3) {
            pixels.insert(pixels.end(), {colour.red, colour.green, colour.blue});
        }
        return pixels;
    }());

    // The filler runs 7, 158, 53 and so on and repeats every 256 bytes, so the ROM around the
    // palette is not uniform.
    Bytes rom(8192);
    for (std::size_t k = 0; k < rom.size(); ++k) {
        rom[k] = static_cast<std::uint8_t>(k * 151 + 7);
    }
    const Bytes words = snesbytes(row3);
    // The offset is odd, so a search of even offsets alone would miss the palette.
    std::copy(words.begin(), words.end(), rom.begin() + 0x1235);
    write("game.smc", rom);
    ASSERT_EQ(run(KESTREL_PATH, {"game.smc"}).status, 0);
    const std::string log = text("pallog.log");
    // The text from the first entry to the end of the log must match, so a second find would fail
    // the test. If there is no first entry, substr throws, which fails it as well.
    EXPECT_EQ(log.substr(log.find("\n1.\t")), "\n1.\tx1235\n");
}

} // namespace
