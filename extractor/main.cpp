// magpie: reads the 16 colour words at an offset of a ROM image, shows them
// and saves them as palette.tpl.
#include "colour.h"
#include "console.h"
#include "platform.h"
#include "texts.h"
#include "tpl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr ToolFrame kFrame = {"Tintpicker", 63, 2,
                              "Wrong number of input-parameters.\n\nPlease type\n     magpie.exe <rom to open> "
                              "<offset to extract from>\n\nto use this tool\n"};
constexpr char kRomMissing[] = "ERROR. Incorrect input parameters.\nPlease type\n     magpie.exe <rom to open> "
                               "<offset to extract from>\n\nto use this program correctly\n\n\n";
constexpr char kTplUnwritable[] = "ERROR. palette.tpl couldn't be written.";

} // namespace

std::int32_t r[kColours], g[kColours], b[kColours];
std::uint8_t rc[kColours], gc[kColours], bc[kColours];

namespace {

// Prints a colour word as 16 binary digits, high byte first.
void getchars(int low, int high)
{
    printbinary(high);
    std::fputs(" ", stdout);
    printbinary(low);
    std::fputs("\n", stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = startprogram(argc, argv, kFrame);
    const char* romname = arguments[1].c_str();

    std::FILE* rom = openfile(romname, "rb");
    if (rom == nullptr) {
        quitprogram(kRomMissing);
    }
    std::fputs(kRomFound, stdout);
    ladebalken(kLoadingDots);
    std::fputs(kLoadingDone, stdout);
    const std::int32_t offset = checkoffset(readoffset(arguments[2].c_str()));
    seekto(rom, offset);

    std::fputs(kReadingRawColours, stdout);
    for (int i = 0; i < kColours; ++i) {
        const std::uint8_t low = readbyte(rom, kRomUnreadable);
        const std::uint8_t high = readbyte(rom, kRomUnreadable);
        std::printf("Rawcolor #%i: ", i + 1);
        getchars(low, high);
        getcolor(low, high, i, r, g, b);
        // Each colour is read through a stream of its own; none is closed
        // before the process ends.
        rom = openfile(romname, "rb");
        if (rom == nullptr) {
            std::exit(EXIT_FAILURE);
        }
        seekto(rom, std::int64_t{offset} + 2 * (i + 1));
    }

    std::fputs("\nConverting to standard-rgb-colors...\n", stdout);
    for (int i = 0; i < kColours; ++i) {
        std::printf("RGB #%02i:  %i|%i|%i\n", i + 1, r[i], g[i], b[i]);
    }

    std::fputs("\nSaving color-data to TileLayerPro-Palettefile\n", stdout);
    for (int i = 0; i < kColours; ++i) {
        rc[i] = gc[i] = bc[i] = 0;
        rc[i] = static_cast<std::uint8_t>(makehex(r[i], i, rc[i]));
        gc[i] = static_cast<std::uint8_t>(makehex(g[i], i, gc[i]));
        bc[i] = static_cast<std::uint8_t>(makehex(b[i], i, bc[i]));
    }
    if (!writetpl(rc, gc, bc)) {
        quitprogram(kTplUnwritable);
    }
    std::fputs(kWrittenSuccessfully, stdout);
    return EXIT_SUCCESS;
}
