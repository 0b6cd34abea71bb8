// weaver: writes the 16 colours of palette.tpl as SNES colour words into a ROM
// image at an offset, in place.
#include "binary.h"
#include "colourstreams.h"
#include "console.h"
#include "littleendian.h"
#include "palette.h"
#include "platform.h"
#include "romplace.h"
#include "rompatch.h"
#include "texts.h"
#include "tplfile.h"
#include "weavertexts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace weaver;

namespace {

constexpr ToolFrame kFrame = {"weaver", "Tintsetter", 62, 2, kTooFewArguments, kHelp};
constexpr std::size_t kHexPerLine = 16;

void printwords(const PaletteWords& words)
{
    for (std::size_t i = 0; i < kColours; ++i) {
        std::printf(kWordLine, static_cast<int>(i), binarydigits(words[i].high()).c_str(),
                    binarydigits(words[i].low()).c_str());
    }
}

// The message of a ROM that a failed write may have damaged, with the bytes
// that stood where the palette went.
std::string damagedmessage(const PatchSite& site)
{
    std::string hex;
    for (std::size_t k = 0; k < site.old.size(); ++k) {
        hex += textf(k == 0                 ? "%02X"
                     : k % kHexPerLine == 0 ? "\n%02X"
                                            : " %02X",
                     static_cast<unsigned>(static_cast<std::uint8_t>(site.old[k])));
    }
    return textf(kRomDamaged, static_cast<long long>(site.size.value), site.old.size(),
                 static_cast<unsigned long long>(site.offset), hex.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    const Outcome<std::FILE*, FileProblem> opened = openfile(kTplName, "rb");
    if (!opened.ok()) {
        stopwitherror(kTplMissing);
    }
    std::FILE* tpl = opened.value;
    printloading(kTplFound);
    const Outcome<TplLayout, TplProblem> layout = readtpllayout(tpl, kColours);
    if (!layout.ok()) {
        stopwitherror(tplmessage(layout, kTplName, kColours));
    }
    std::fputs(kReadingRawColours, stdout);
    std::fputs(kConverting, stdout);
    const TplFormat format = layout.value.format;
    PaletteWords words{};
    const Outcome<Done, ColourProblem> read =
        readcolours(tpl, kTplName, kTplColoursStart, tplcoloursize(format),
                    [&words, format](std::size_t i, const std::uint8_t* bytes) {
                        words[i] = encode(tplcolour(format, bytes));
                        const Rgb5 colour = channels(words[i]);
                        std::printf(kColourLine, colour.red, colour.green, colour.blue);
                    });
    // palette.tpl can no longer be opened between two colours: it has gone
    // (moved or deleted meanwhile), and the run ends at once, with status 1 alone.
    if (read.problem == ColourProblem::unopenable) {
        return EXIT_FAILURE;
    }
    if (!read.ok()) {
        stopwitherror(kTplUnreadable);
    }

    // Opened for update: the ROM must exist and is neither created nor truncated.
    const Outcome<RomPlace, PlaceProblem> place = openromplace(line.arguments[1], "r+b", line.arguments[2]);
    if (place.problem == PlaceProblem::romunopenable) {
        stopwitherror(kRomMissing);
    }
    if (!place.ok()) {
        stopwitherror(offsetmessage(place.value.offsetproblem));
    }
    const Outcome<PatchSite> site =
        readpatchsite(place.value.rom, line.arguments[1], place.value.offset, kPaletteBytes);
    if (!site.ok()) {
        stopwitherror(kRomUnwritable);
    }
    const PaletteWords written = wordsafter(words, site.value.old);
    printwords(written);
    const Outcome<Done, PatchProblem> patched = patchrom(site.value, wordbytes(written));
    if (patched.problem == PatchProblem::damaged) {
        stopwitherror(damagedmessage(site.value));
    }
    if (!patched.ok()) {
        stopwitherror(kRomUnwritable);
    }
    std::fputs(kWrittenSuccessfully, stdout);
    return finishrun();
}
