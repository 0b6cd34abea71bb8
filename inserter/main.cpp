// weaver: writes the 16 colours of palette.tpl as SNES colour words into a ROM
// image at an offset, in place, or into a patch of the ROM.
#include "binary.h"
#include "colourstreams.h"
#include "console.h"
#include "littleendian.h"
#include "palette.h"
#include "patchfile.h"
#include "platform.h"
#include "romplace.h"
#include "rompatch.h"
#include "texts.h"
#include "tplfile.h"
#include "weavertexts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

    // Opened for update: the ROM must exist and is neither created nor
    // truncated. Of a patch, the ROM is only read.
    const std::string& romname = line.arguments[1];
    const std::optional<PatchKind> patchkind = patchasked(line.arguments);
    const Outcome<RomPlace, PlaceProblem> place = openromplace(romname, patchkind ? "rb" : "r+b", line.arguments[2]);
    if (place.problem == PlaceProblem::romunopenable) {
        stopwitherror(kRomMissing);
    }
    if (!place.ok()) {
        stopwitherror(placemessage(place.value, place.problem));
    }
    const std::int64_t offset = place.value.offset;

    if (patchkind) {
        Outcome<PatchedRom, PatchedRomProblem> edit =
            readpatchedrom(place.value.rom, romname, line.arguments[3], *patchkind);
        if (!edit.ok()) {
            stopwitherror(patchedrommessage(edit.value, edit.problem));
        }
        const PaletteWords written = wordsafter(words, editedbytes(edit.value, offset, kPaletteBytes));
        printwords(written);
        const Outcome<Done, PatchWriteProblem> saved = writepatch(edit.value, offset, wordbytes(written));
        if (saved.problem == PatchWriteProblem::toofar) {
            stopwitherror(textf(kPatchTooFar, static_cast<unsigned long long>(offset)));
        }
        if (!saved.ok()) {
            stopwitherror(textf(kPatchUnwritable, edit.value.name.c_str()));
        }
        std::printf(kPatchWritten, edit.value.name.c_str(), romname.c_str());
        return finishrun();
    }

    const Outcome<PatchSite> site = readpatchsite(place.value.rom, romname, offset, kPaletteBytes);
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
