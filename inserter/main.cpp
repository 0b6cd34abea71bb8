// weaver: writes the 16 colours of palette.tpl as SNES colour words into a ROM
// image at an offset, in place.
#include "binary.h"
#include "colourstreams.h"
#include "console.h"
#include "offset.h"
#include "palette.h"
#include "platform.h"
#include "rompatch.h"
#include "texts.h"
#include "tplfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr const char* kHelp[] = {
    "Usage: weaver ROM OFFSET\n"
    "Writes the 16 colours of palette.tpl as SNES colour words into the ROM image ROM at\n"
    "OFFSET, in place: the 32 bytes there are overwritten, all or nothing.\n\n"
    "  ROM          the ROM image to change\n"
    "  OFFSET       where the palette goes, in bytes from the start of ROM\n\n"
    "In the working directory:\n"
    "  palette.tpl  read: a Tile Layer Pro palette file of RGB triplets (format 0, as magpie\n"
    "               writes it) or of SNES colour words (format 2)\n\n",
    kOffsetHelp, kHelpEnd, nullptr};
constexpr ToolFrame kFrame = {"weaver",
                              "Tintsetter",
                              62,
                              2,
                              "Wrong number of input-parameters.\n\nPlease type\n     weaver.exe <rom to modify> "
                              "<offset to insert palette>\n\nto use this tool\n",
                              kHelp};
constexpr char kTplMissing[] = "ERROR. palette.tpl not found.\nThe tool needs the palette.tpl in the same directory "
                               "as the executable.\n\n\n";
constexpr char kTplUnreadable[] = "ERROR. palette.tpl couldn't be read.";
constexpr char kRomMissing[] = "ERROR. Incorrect input parameters.\nThe rom you wanted to insert the palette into, "
                               "couldn't be found.\n\n\n";
constexpr char kRomUnwritable[] = "ERROR. The palette couldn't be written into the rom.";

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }

    std::FILE* tpl = openfile(kTplName, "rb");
    if (tpl == nullptr) {
        quitprogram(kTplMissing);
    }
    printloading("palette.tpl found.\nLoading palette-file");
    const std::optional<TplLayout> layout = readtpllayout(tpl);
    if (!layout) {
        quitprogram(kTplUnreadable);
    }
    if (const std::string problem = tplproblem(*layout, kTplName, kColours); !problem.empty()) {
        quitprogram("ERROR. " + problem + ".");
    }
    std::fputs(kReadingRawColours, stdout);
    std::fputs("Converting to SNES-color-format...\n", stdout);
    PaletteWords words{};
    const ColourRead read = readcolours(tpl, kTplName, kTplColoursStart, tplcoloursize(layout->format),
                                        [&words, &layout](std::size_t i, const std::uint8_t* bytes) {
                                            words[i] = encode(tplcolour(layout->format, bytes));
                                            const Rgb5 colour = channels(words[i]);
                                            std::printf("%i|%i|%i\n", colour.red, colour.green, colour.blue);
                                        });
    if (read != ColourRead::complete) {
        quitreading(read, kTplUnreadable);
    }

    // Opened for update: the ROM must exist and is neither created nor truncated.
    const std::string& romname = line.arguments[1];
    std::FILE* rom = openfile(romname.c_str(), "r+b");
    if (rom == nullptr) {
        quitprogram(kRomMissing);
    }
    printloading(kRomFound);
    const OffsetArgument offset = parseoffset(line.arguments[2]);
    if (const char* error = reportoffset(offset)) {
        quitprogram(error);
    }
    if (!seekto(rom, offset.value)) {
        quitprogram(kRomUnwritable);
    }

    std::string bytes;
    for (std::size_t i = 0; i < kColours; ++i) {
        std::printf("%i ch2: %s ch1: %s\n", static_cast<int>(i), binarydigits(words[i].high()).c_str(),
                    binarydigits(words[i].low()).c_str());
        bytes += static_cast<char>(words[i].low());
        bytes += static_cast<char>(words[i].high());
    }
    // Low byte first.
    if (!patchrom(rom, romname, offset.value, bytes)) {
        quitprogram(kRomUnwritable);
    }
    std::fputs(kWrittenSuccessfully, stdout);
    return finishrun();
}
