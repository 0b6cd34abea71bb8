/*
 * Builds the console lines of a run by filling message templates from its results. Each steptext
 * starts with the readtext of what was read, or with nothing, and appends the ROM's mapping and
 * the notice of the search together once the run has a ROM. Nothing is printed or changed here;
 * the text goes back to the caller.
 */
#include "report/runsteps.h"

#include "console/texts.h"
#include "kestreltexts.h"

using namespace kestrel;

namespace {

// The names are picked by the enumerator's value, unchecked, so they must stand in the order of
// Widening and a new enumerator needs its name here.
const char* wideningname(Widening widening)
{
    constexpr const char* kNames[] = {kWidenedReplicated, kWidenedShifted, kWidenedRgb565, kWidenedGamma,
                                      kWidenedGammaRamp};
    return kNames[static_cast<std::size_t>(widening)];
}

} // namespace

std::string readtext(const std::string& name, const ColoursRead& read)
{
    switch (read.kind) {
    case ColoursRead::Kind::dump:
        return textf(kColoursRead, name.c_str(), read.rows, plural(read.rows));
    case ColoursRead::Kind::state:
        return textf(kStateRead, name.c_str(), read.statekind.c_str(), read.rows);
    // Leaves the switch for the return beneath it, which also takes any kind without a case of its
    // own.
    case ColoursRead::Kind::palettefile:
        break;
    }
    return textf(kPaletteFileRead, name.c_str(), read.colours, plural(read.colours), read.rows, plural(read.rows));
}

std::string readtext(const std::string& name, const PictureRead& read)
{
    const bool approximate = read.reading == Reading::approximate;
    std::string text = textf(approximate ? kPictureReadNearest : kPictureRead, name.c_str(), read.width, read.height,
                             read.part.c_str(), read.allcolours, wideningname(read.widening));
    if (approximate) {
        // Both shares are fractions shown as percentages: an explained share of 0.25 is passed as
        // 25.
        text += textf(kPictureApproximate, 100 * kExplainedShare, 100 * read.explained);
    }
    // Only a flat reading adds this sentence; a scale of 0 or less selects the wording that gives
    // no scale.
    if (read.reading == Reading::flat) {
        text += read.scale > 0 ? textf(kPictureScaledSmoothly, read.scale, read.searched)
                               : textf(kPictureSmoothed, read.searched);
    }
    return text;
}

std::string mappingtext(const std::string& name, const MappedRom& rom)
{
    return textf(kRomMapped, name.c_str(), static_cast<long long>(rom.size), mappingname(rom.map.mapping),
                 rom.map.copier != 0 ? kCopierHeader : "");
}

std::string steptext(const ColoursRun& run)
{
    std::string text = run.read ? readtext(run.report.coloursname, *run.read) : "";
    if (run.rom) {
        text += mappingtext(run.report.romname, *run.rom) + textf(kSearchingRows, run.report.romname.c_str());
    }
    return text;
}

std::string steptext(const PictureRun& run)
{
    std::string text = run.read ? readtext(run.picturename, *run.read) : "";
    if (run.rom) {
        text += mappingtext(run.report.romname, *run.rom) + textf(kSearchingPicture, run.report.romname.c_str());
    }
    return text;
}
