// weaver: writes the 16 colours of palette.tpl as SNES colour words into a ROM
// image at an offset, in place.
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

constexpr ToolFrame kFrame = {"Tintsetter", 62, 2,
                              "Wrong number of input-parameters.\n\nPlease type\n     weaver.exe <rom to modify> "
                              "<offset to insert palette>\n\nto use this tool\n"};
constexpr char kTplMissing[] = "ERROR. palette.tpl not found.\nThe tool needs the palette.tpl in the same directory "
                               "as the executable.\n\n\n";
constexpr char kTplUnreadable[] = "ERROR. palette.tpl couldn't be read.";
constexpr char kRomMissing[] = "ERROR. Incorrect input parameters.\nThe rom you wanted to insert the palette into, "
                               "couldn't be found.\n\n\n";
constexpr char kRomUnwritable[] = "ERROR. The palette couldn't be written into the rom.";

} // namespace

std::uint8_t rc[kColours], gc[kColours], bc[kColours];
std::int32_t r[kColours], g[kColours], b[kColours];
std::uint8_t c1[kColours], c2[kColours];

namespace {

// Prints colour n's word as "ch2: " and the high byte's 8 digits, a space,
// "ch1: " and the low byte's 8 digits.
void printsnes(int n)
{
    std::fputs("ch2: ", stdout);
    printbinary(c2[n]);
    std::fputs(" ch1: ", stdout);
    printbinary(c1[n]);
    std::fputs("\n", stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = startprogram(argc, argv, kFrame);

    std::FILE* tpl = openfile(kTplName, "rb");
    if (tpl == nullptr) {
        quitprogram(kTplMissing);
    }
    std::fputs("palette.tpl found.\nLoading palette-file", stdout);
    ladebalken(kLoadingDots);
    std::fputs(kLoadingDone, stdout);
    std::fputs(kReadingRawColours, stdout);
    std::fputs("Converting to SNES-color-format...\n", stdout);
    const bool read = readtpl(tpl, rc, gc, bc, [](int i) {
        getcolor(rc[i], gc[i], bc[i], i, r, g, b);
        std::printf("%i|%i|%i\n", r[i], g[i], b[i]);
    });
    if (!read) {
        quitprogram(kTplUnreadable);
    }

    // Opened for update: the ROM must exist and is neither created nor truncated.
    std::FILE* rom = openfile(arguments[1].c_str(), "r+b");
    if (rom == nullptr) {
        quitprogram(kRomMissing);
    }
    std::fputs(kRomFound, stdout);
    ladebalken(kLoadingDots);
    std::fputs(kLoadingDone, stdout);
    const std::int32_t offset = checkoffset(readoffset(arguments[2].c_str()));
    seekto(rom, offset);

    for (int i = 0; i < kColours; ++i) {
        c2[i] = static_cast<std::uint8_t>(makesnes1(r[i], g[i], b[i], i, c1[i], c2[i]));
        c1[i] = static_cast<std::uint8_t>(makesnes2(r[i], g[i], b[i], i, c1[i], c2[i]));
    }
    for (int i = 0; i < kColours; ++i) {
        std::printf("%i ", i);
        printsnes(i);
    }

    // Low byte first; an offset at or past the end grows the file.
    bool written = true;
    for (int i = 0; i < kColours; ++i) {
        written = written && std::fputc(c1[i], rom) != EOF && std::fputc(c2[i], rom) != EOF;
    }
    if (!closefile(rom) || !written) {
        quitprogram(kRomUnwritable);
    }
    std::fputs(kWrittenSuccessfully, stdout);
    return EXIT_SUCCESS;
}
