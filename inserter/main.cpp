// weaver: writes the 16 colours of palette.tpl as SNES colour words into a ROM
// image at an offset, in place, or into a patch of the ROM.
#include "colour/palette.h"
#include "console/binary.h"
#include "console/console.h"
#include "console/platform.h"
#include "console/texts.h"
#include "formats/littleendian.h"
#include "formats/tplfile.h"
#include "patchfile.h"
#include "rom/colourstreams.h"
#include "rom/romplace.h"
#include "rompatch.h"
#include "weavertexts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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

// What the palette changes, as a note: the words that differ from what stood
// there, or that none does; and that the ROM grows, where it does, with the
// SNES address that the offset argument may have meant. `subject` is the
// ROM, or the ROM that a patch makes.
void notechanges(const std::string& subject, std::int64_t offset, const std::string& argument, const std::string& old,
                 std::int64_t size, const PaletteWords& written)
{
    const std::vector<WordChange> changes = wordchanges(offset, old, written);
    const auto at = static_cast<unsigned long long>(offset);
    if (changes.empty()) {
        printnote(textf(kNoWordChanged, subject.c_str(), at));
    } else {
        std::string note = textf(kWordsChanged, subject.c_str(), changes.size(), at);
        std::size_t pastend = 0;
        for (const WordChange& change : changes) {
            if (change.old) {
                note += textf(kWordChange, static_cast<unsigned long long>(change.offset), change.old->value,
                              change.written.value);
            } else {
                ++pastend;
            }
        }
        // The words past the end are the last ones.
        if (pastend > 0) {
            const auto first = static_cast<unsigned long long>(changes[changes.size() - pastend].offset);
            const auto last = static_cast<unsigned long long>(changes.back().offset) + 1;
            note += textf(kWordsPastEnd, first, last, pastend, plural(pastend));
        }
        printnote(note);
    }
    const std::int64_t end = offset + static_cast<std::int64_t>(kPaletteBytes);
    if (end > size) {
        printnote(textf(kRomGrows, subject.c_str(), static_cast<long long>(size), static_cast<long long>(end)));
        noteaddressmeant(argument);
    }
}

// The ROM `name` could not be opened for update: where it is there and can
// be read, it is write-protected, which a patch does not mind.
std::string writeprotectednote(const std::string& name, const std::string& offset)
{
    const Outcome<std::FILE*, FileProblem> readable = openfile(name.c_str(), "rb");
    if (!readable.ok()) {
        return {};
    }
    std::fclose(readable.value);
    return textf(kRomWriteProtected, name.c_str(), typedname(kFrame.program).c_str(), name.c_str(), offset.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    // A third argument is a patch to write, or a mistyped one: then nothing
    // is written, the ROM least of all.
    const Outcome<std::optional<PatchKind>, PatchNameProblem> patchkind = patchasked(line.arguments);
    if (!patchkind.ok()) {
        stopwitherror(textf(kNoPatchName, patchname(line.arguments).c_str()));
    }
    const Outcome<std::FILE*, FileProblem> opened = openfile(kTplName, "rb");
    if (!opened.ok()) {
        stopwitherror(textf(kTplMissing, workingfolder().c_str()));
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
    const std::string& offsetargument = line.arguments[2];
    const bool aspatch = patchkind.value.has_value();
    const Outcome<RomPlace, PlaceProblem> place = openromplace(romname, aspatch ? "rb" : "r+b", offsetargument);
    if (place.problem == PlaceProblem::romunopenable) {
        stopwitherror(kRomMissing, aspatch ? std::string() : writeprotectednote(romname, offsetargument));
    }
    if (!place.ok()) {
        stopwitherror(placemessage(place.value, place.problem));
    }
    const std::int64_t offset = place.value.offset;

    if (aspatch) {
        Outcome<PatchedRom, PatchedRomProblem> edit =
            readpatchedrom(place.value.rom, romname, patchname(line.arguments), *patchkind.value);
        if (!edit.ok()) {
            stopwitherror(patchedrommessage(edit.value, edit.problem));
        }
        PatchedRom& patch = edit.value;
        const std::string old = editedbytes(patch, offset, kPaletteBytes);
        const auto before = static_cast<std::int64_t>(patch.edited.size());
        const PaletteWords written = wordsafter(words, old);
        printwords(written);
        const Outcome<Done, PatchWriteProblem> saved = writepatch(patch, offset, wordbytes(written));
        if (saved.problem == PatchWriteProblem::toofar) {
            stopwitherror(textf(kPatchTooFar, static_cast<unsigned long long>(offset)));
        }
        if (!saved.ok()) {
            stopwitherror(textf(kPatchUnwritable, patch.name.c_str()));
        }
        if (ofwholefile(patch)) {
            printnote(textf(kPatchOfWholeFile, patch.name.c_str(), romname.c_str()));
        } else if (patch.header != 0) {
            printnote(textf(kPatchAfterHeader, romname.c_str(), patch.name.c_str()));
        }
        notechanges(textf(kPatchedRom, patch.name.c_str()), offset, offsetargument, old, before, written);
        if (patchdoesnothing(patch)) {
            printnote(textf(kPatchDoesNothing, patch.name.c_str(), romname.c_str()));
        }
        std::printf(kPatchWritten, patch.name.c_str(), romname.c_str());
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
    notechanges(romname, offset, offsetargument, site.value.old, site.value.size.value, written);
    std::fputs(kWrittenSuccessfully, stdout);
    return finishrun();
}
