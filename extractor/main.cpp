// magpie: reads the 16 colour words at an offset of a ROM image, shows them
// and saves them as palette.tpl.
#include "binary.h"
#include "colourstreams.h"
#include "console.h"
#include "offset.h"
#include "palette.h"
#include "platform.h"
#include "texts.h"
#include "tplfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kHelp[] = {
    "Usage: magpie ROM OFFSET\n"
    "Reads the 16 SNES colour words at OFFSET of the ROM image ROM, shows them bit by bit and\n"
    "as red, green and blue, and saves them as palette.tpl.\n\n"
    "  ROM          the ROM image to read\n"
    "  OFFSET       where the palette begins, in bytes from the start of ROM\n\n"
    "In the working directory:\n"
    "  palette.tpl  written: the 16 colours, a Tile Layer Pro palette file of 772 bytes\n\n",
    kOffsetHelp, kHelpEnd, nullptr};
constexpr ToolFrame kFrame = {"magpie",
                              "Tintpicker",
                              63,
                              2,
                              "Wrong number of input-parameters.\n\nPlease type\n     magpie.exe <rom to open> "
                              "<offset to extract from>\n\nto use this tool\n",
                              kHelp};
constexpr char kRomMissing[] = "ERROR. Incorrect input parameters.\nPlease type\n     magpie.exe <rom to open> "
                               "<offset to extract from>\n\nto use this program correctly\n\n\n";
constexpr char kTplUnwritable[] = "ERROR. palette.tpl couldn't be written.";

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    const std::string& romname = line.arguments[1];

    std::FILE* rom = openfile(romname.c_str(), "rb");
    if (rom == nullptr) {
        quitprogram(kRomMissing);
    }
    printloading(kRomFound);
    const OffsetArgument offset = parseoffset(line.arguments[2]);
    if (const char* error = reportoffset(offset)) {
        quitprogram(error);
    }

    std::fputs(kReadingRawColours, stdout);
    PaletteWords words{};
    const ColourRead read =
        readcolours(rom, romname, offset.value, 2, [&words](std::size_t i, const std::uint8_t* bytes) {
            words[i] = ColourWord::frombytes(bytes[0], bytes[1]);
            std::printf("Rawcolor #%i: %s %s\n", static_cast<int>(i + 1), binarydigits(words[i].high()).c_str(),
                        binarydigits(words[i].low()).c_str());
        });
    if (read != ColourRead::complete) {
        quitreading(read, kRomUnreadable);
    }

    std::fputs("\nConverting to standard-rgb-colors...\n", stdout);
    const Palette palette = decode(words);
    printcolourtable(palette);

    std::fputs("\nSaving color-data to TileLayerPro-Palettefile\n", stdout);
    if (!savefile(kTplName, tplcontents(palette))) {
        quitprogram(kTplUnwritable);
    }
    std::fputs(kWrittenSuccessfully, stdout);
    return finishrun();
}
