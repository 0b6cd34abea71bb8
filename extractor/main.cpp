// magpie: reads the 16 colour words at an offset of a ROM image, shows them
// and saves them as palette.tpl.
#include "colour/palette.h"
#include "console/binary.h"
#include "console/console.h"
#include "console/platform.h"
#include "console/texts.h"
#include "formats/tplfile.h"
#include "magpietexts.h"
#include "rom/colourstreams.h"
#include "rom/romplace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace magpie;

namespace {

constexpr ToolFrame kFrame = {"magpie", "Tintpicker", 63, 2, kTooFewArguments, kHelp};

// The note on the colours that lie past the end of the ROM, where any does:
// the first whose high byte lies there, and whether its low byte does too.
void notepastend(const std::string& romname, std::int64_t offset, std::int64_t size, const std::string& argument)
{
    const std::int64_t pastend = size - offset;
    if (pastend >= static_cast<std::int64_t>(kPaletteBytes)) {
        return;
    }
    const std::size_t first = pastend <= 0 ? 0 : static_cast<std::size_t>(pastend / 2);
    const bool inpart = pastend > 0 && pastend % 2 == 1;
    const auto bytes = static_cast<long long>(size);
    if (first + 1 == kColours) {
        printnote(textf(kPastEndOne, first + 1, inpart ? kInPart : "", romname.c_str(), bytes));
    } else {
        printnote(textf(kPastEndMany, first + 1, romname.c_str(), bytes,
                        inpart ? textf(kFirstInPart, first + 1).c_str() : ""));
    }
    noteaddressmeant(argument);
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    const std::string& romname = line.arguments[1];
    const Outcome<RomPlace, PlaceProblem> place = openromplace(romname, "rb", line.arguments[2]);
    if (place.problem == PlaceProblem::romunopenable) {
        stopwitherror(kRomMissing);
    }
    if (!place.ok()) {
        stopwitherror(placemessage(place.value, place.problem));
    }

    const Outcome<std::int64_t> size = filesize(place.value.rom);
    std::fputs(kReadingRawColours, stdout);
    PaletteWords words{};
    const Outcome<Done, ColourProblem> read = readcolours(
        place.value.rom, romname, place.value.offset, 2, [&words](std::size_t i, const std::uint8_t* bytes) {
            words[i] = ColourWord::frombytes(bytes[0], bytes[1]);
            std::printf(kRawColour, static_cast<int>(i + 1), binarydigits(words[i].high()).c_str(),
                        binarydigits(words[i].low()).c_str());
        });
    // A ROM that can no longer be opened between two colours has gone (moved
    // or deleted meanwhile): the run ends at once, with status 1 alone.
    if (read.problem == ColourProblem::unopenable) {
        return EXIT_FAILURE;
    }
    if (!read.ok()) {
        stopwitherror(kRomUnreadable);
    }

    if (size.ok()) {
        notepastend(romname, place.value.offset, size.value, line.arguments[2]);
    }
    std::fputs(kConverting, stdout);
    const Palette palette = decode(words);
    printcolourtable(palette);
    std::fputs(kSaving, stdout);
    if (!savefile(kTplName, tplcontents(palette)).ok()) {
        stopwitherror(kTplUnwritable);
    }
    std::fputs(kWrittenSuccessfully, stdout);
    return finishrun();
}
