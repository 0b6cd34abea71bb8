// palette.bmp as the image programs that users have save it: each converts a
// PNG of the palette, and kestrel must find the palette in a ROM.
#include "paletteimage.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Program {
    const char* path;
    const char* package;
};

const Program kConvert = {"/usr/bin/convert", "imagemagick"};
const Program kPngToPnm = {"/usr/bin/pngtopnm", "netpbm"};
const Program kPpmToBmp = {"/usr/bin/ppmtobmp", "netpbm"};
const Program kPython = {"/usr/bin/python3", "python3-pil"};

struct ExportCase {
    const char* name;
    std::vector<Program> needs;
    // Run in the scratch directory: makes palette.bmp from pal.png (or, for
    // an emulator's row of 16 cells, from row.png).
    std::string command;
    std::vector<int> heights;
};

const ExportCase kCases[] = {
    {"ImageMagickDefault", {kConvert}, "/usr/bin/convert pal.png palette.bmp", {8, 4, 2}},
    {"ImageMagickTrueColor", {kConvert}, "/usr/bin/convert pal.png -type TrueColor palette.bmp", {8, 4, 2}},
    {"ImageMagickBmp3", {kConvert}, "/usr/bin/convert pal.png BMP3:palette.bmp", {8, 4, 2}},
    {"Netpbm",
     {kPngToPnm, kPpmToBmp},
     "/usr/bin/pngtopnm pal.png | /usr/bin/ppmtobmp -bpp 24 >palette.bmp 2>/dev/null",
     {8, 4, 2}},
    {"Pillow",
     {kPython},
     "/usr/bin/python3 -c 'from PIL import Image; Image.open(\"pal.png\").convert(\"RGB\").save(\"palette.bmp\")'",
     {8, 4, 2}},
    {"EmulatorRow",
     {kConvert},
     "/usr/bin/convert row.png -sample '16x1!' -crop 8x1 +repage -append -type TrueColor palette.bmp",
     {2}},
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }

// Colours as an emulator shows them: 5-bit channels expanded to 8 bits.
Palette shownpalette()
{
    Palette palette = randompalette(44);
    for (Rgb& colour : palette) {
        colour = {static_cast<std::uint8_t>(colour.red | colour.red >> 5),
                  static_cast<std::uint8_t>(colour.green | colour.green >> 5),
                  static_cast<std::uint8_t>(colour.blue | colour.blue >> 5)};
    }
    return palette;
}

// A binary PPM of `width` x `height` pixels, colour(x, y) each.
template <typename Colour> Bytes ppm(int width, int height, Colour colour)
{
    const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes bytes(head.begin(), head.end());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            bytes.insert(bytes.end(), {c.red, c.green, c.blue});
        }
    }
    return bytes;
}

class ImageShell : public ToolTest {
protected:
    // A shell command in the scratch directory; true when it succeeded.
    bool shell(const std::string& command) const
    {
        return std::system(("cd '" + directory() + "' && " + command).c_str()) == 0;
    }
};

class ImagePrograms : public ImageShell, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ImagePrograms, SavePaletteBmpsThatKestrelReads)
{
    const ExportCase& c = GetParam();
    for (const Program& program : c.needs) {
        ASSERT_EQ(access(program.path, X_OK), 0)
            << program.path << " is missing: install Debian's " << program.package << " (scripts/test does)";
    }
    const Palette palette = shownpalette();
    // An RGB picture of the palette, other rows grey, and a screenshot-like
    // row of 16 cells of 10 x 10 pixels each.
    constexpr int kCell = 10;
    write("row.ppm", ppm(16 * kCell, kCell, [&](int x, int) { return palette[static_cast<std::size_t>(x / kCell)]; }));
    ASSERT_TRUE(shell("/usr/bin/convert row.ppm PNG24:row.png"));

    Bytes rom(4096);
    for (std::size_t k = 0; k < rom.size(); ++k) {
        rom[k] = static_cast<std::uint8_t>(k * 151 + 7);
    }
    const Bytes words = snesbytes(palette);
    std::copy(words.begin(), words.end(), rom.begin() + 0x777);
    write("game.smc", rom);

    for (const int height : c.heights) {
        write("pal.ppm", ppm(8, height, [&](int x, int y) {
                  const int row = y == 0 ? 0 : y == height / 2 ? 1 : -1;
                  return row < 0 ? Rgb{128, 128, 128} : palette[static_cast<std::size_t>(8 * row + x)];
              }));
        ASSERT_TRUE(shell("/usr/bin/convert pal.ppm PNG24:pal.png"));
        std::remove(path("palette.bmp").c_str());
        ASSERT_TRUE(shell(c.command)) << c.command;
        const RunResult result = run(KESTREL_PATH, {"game.smc"});
        EXPECT_EQ(result.status, 0) << "height " << height;
        EXPECT_NE(result.output.find("\n1 matches found."), std::string::npos) << "height " << height << "\n"
                                                                               << result.output;
        const std::string log = text("pallog.log");
        EXPECT_EQ(log.substr(log.find("\n1.\t")), "\n1.\tx777\n") << "height " << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, ImagePrograms, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A screenshot as ImageMagick converts it: a GIF (lossless, its first frame
// read) is searched, the row found where it stands; a JPEG or WebP is refused,
// nothing written.
TEST_F(ImageShell, ScreenshotsAsGifAreSearchedAsJpegOrWebpRefused)
{
    ASSERT_EQ(access(kConvert.path, X_OK), 0) << "install Debian's " << kConvert.package << " (scripts/test does)";
    const Palette palette = shownpalette();
    constexpr int kCell = 10;
    write("row.ppm", ppm(15 * kCell, kCell, [&](int x, int) { return palette[static_cast<std::size_t>(1 + x / kCell)]; }));
    Bytes rom(8192);
    for (std::size_t k = 0; k < rom.size(); ++k) {
        rom[k] = static_cast<std::uint8_t>(k * 151 + 7);
    }
    const Bytes words = snesbytes(palette);
    std::copy(words.begin(), words.end(), rom.begin() + 0x777);
    write("game.smc", rom);
    ASSERT_TRUE(shell("/usr/bin/convert row.ppm shot.gif && /usr/bin/convert row.ppm -quality 90 shot.jpg"));
    const RunResult gif = run(KESTREL_PATH, {"game.smc", "shot.gif"});
    EXPECT_EQ(gif.status, 0) << gif.output;
    EXPECT_NE(gif.output.find("shot.gif: 150 x 10 pixels, 15 colours, widened by bit replication"), std::string::npos)
        << gif.output;
    EXPECT_NE(gif.output.find("\n 1. x777 (mapping unknown), 15 of the 15 colours, chance "), std::string::npos)
        << gif.output;
    removetree(path("palettes.tsv"));
    removetree(path("palettes.png"));
    // A JPEG renamed as a PNG is told by its first bytes.
    ASSERT_TRUE(shell("cp shot.jpg jpeg.png"));
    for (const char* jpeg : {"shot.jpg", "jpeg.png"}) {
        const RunResult result = run(KESTREL_PATH, {"game.smc", jpeg});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find(std::string("\nERROR. ") + jpeg + " is a JPEG picture: its colours are changed by "
                                     "the compression. Save a PNG screenshot; every emulator can.\n"),
                  std::string::npos)
            << result.output;
    }
    if (shell("/usr/bin/convert row.ppm shot.webp 2>/dev/null")) {
        const RunResult result = run(KESTREL_PATH, {"game.smc", "shot.webp"});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find("\nERROR. shot.webp is a WebP picture, which kestrel doesn't read"),
                  std::string::npos)
            << result.output;
    } else {
        std::printf("skipped WebP: this ImageMagick writes none\n");
    }
    EXPECT_FALSE(exists("palettes.tsv") || exists("palettes.png"));
}

} // namespace
