// Where the bitmap loader takes its 16 colours from.
#include "modes/bitmap.h"

#include "paletteimage.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A bitmap as one program or another writes it, with the pixel-data offset
// of its file header set to `field` (kActual: where its pixels are).
struct LoaderCase {
    const char* name;
    std::uint32_t infosize;
    std::uint32_t tablecolours;
    std::int64_t field;
    int cut;      // bytes cut off the end of the file
    bool atfield; // the pixels are read where the field says, else from byte 54
};

constexpr std::int64_t kActual = -1;
// The offset that puts the end of the pixel array one byte past the end of the file.
constexpr std::int64_t kOnePastEnd = -2;

const LoaderCase kCases[] = {
    {"Plain54", 40, 0, kActual, 0, true},
    {"V4At122", 108, 0, kActual, 0, true},
    {"V5At138", 124, 0, kActual, 0, true},
    {"ColourTable", 40, 16, kActual, 0, true},
    {"Zero", 40, 0, 0, 0, false},
    {"Below54", 40, 0, 53, 0, false},
    {"V5Saying54", 124, 0, 54, 0, false},
    {"OnePastTheEnd", 124, 0, kOnePastEnd, 0, false},
    {"PixelsCutShort", 124, 0, kActual, 1, false},
    {"AllOnes", 124, 0, 0xFFFFFFFF, 0, false},
};

void PrintTo(const LoaderCase& c, std::ostream* out) { *out << c.name; }

const Palette kPalette = randompalette(21);

class BitmapLoader : public ToolTest, public ::testing::WithParamInterface<LoaderCase> {};

// The colour that a picture row holds at `start`, as a bitmap stores it:
// rows bottom-up, 24 bytes each, blue, green, red; 255 past the end.
Rgb storedat(const Bytes& file, std::int64_t start, int height, int i)
{
    const int y = i < 8 ? 0 : height / 2;
    const std::int64_t at = start + 24 * (height - 1 - y) + 3 * (i % 8);
    const auto byte = [&](std::int64_t k) -> std::uint8_t {
        return k < static_cast<std::int64_t>(file.size()) ? file[static_cast<std::size_t>(k)] : 0xFF;
    };
    return {byte(at + 2), byte(at + 1), byte(at)};
}

TEST_P(BitmapLoader, ReadsThePixelsWhereTheyAre)
{
    const LoaderCase& c = GetParam();
    const struct {
        ReadMode mode;
        int height;
    } modes[] = {{ReadMode::height8, 8}, {ReadMode::height4, 4}, {ReadMode::height2, 2}};
    for (const auto [mode, height] : modes) {
        Bytes file = palettebitmap(kPalette, height, c.infosize, c.tablecolours);
        file.resize(file.size() - static_cast<std::size_t>(c.cut));
        const std::int64_t field = c.field == kActual       ? 14 + c.infosize + 4 * c.tablecolours
                                   : c.field == kOnePastEnd ? static_cast<std::int64_t>(file.size()) - 24 * height + 1
                                                            : c.field;
        for (int k = 0; k < 4; ++k) {
            file[10 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(field >> (8 * k));
        }
        write("palette.bmp", file);

        std::FILE* bmp = std::fopen(path("palette.bmp").c_str(), "rb");
        ASSERT_NE(bmp, nullptr);
        const Outcome<Palette> palette = PaletteBitmap(bmp).palette(mode);
        std::fclose(bmp);
        ASSERT_TRUE(palette.ok());
        for (int i = 0; i < int{kColours}; ++i) {
            // Read where the field says, the colours are the palette's; else
            // what lies from byte 54 on, as for any bitmap before.
            const Rgb expected = c.atfield ? kPalette[static_cast<std::size_t>(i)] : storedat(file, 54, height, i);
            const Rgb read = palette.value[static_cast<std::size_t>(i)];
            EXPECT_EQ(read.red, expected.red) << "height " << height << ", colour " << i;
            EXPECT_EQ(read.green, expected.green) << "height " << height << ", colour " << i;
            EXPECT_EQ(read.blue, expected.blue) << "height " << height << ", colour " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapLoader, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
