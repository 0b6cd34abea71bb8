#include "report/runsteps.h"

#include "console/texts.h"
#include "kestreltexts.h"

#include <cstdio>

using namespace kestrel;

namespace {

const char* wideningname(Widening widening)
{
    constexpr const char* kNames[] = {kWidenedReplicated, kWidenedShifted, kWidenedRgb565, kWidenedGamma,
                                      kWidenedGammaRamp};
    return kNames[static_cast<std::size_t>(widening)];
}

void printread(const std::string& name, const ColoursRead& read)
{
    switch (read.kind) {
    case ColoursRead::Kind::dump:
        std::printf(kColoursRead, name.c_str(), read.rows, plural(read.rows));
        break;
    case ColoursRead::Kind::state:
        std::printf(kStateRead, name.c_str(), read.statekind.c_str(), read.rows);
        break;
    case ColoursRead::Kind::palettefile:
        std::printf(kPaletteFileRead, name.c_str(), read.colours, plural(read.colours), read.rows, plural(read.rows));
        break;
    }
}

void printread(const std::string& name, const PictureRead& read)
{
    const bool approximate = read.reading == Reading::approximate;
    std::printf(approximate ? kPictureReadNearest : kPictureRead, name.c_str(), read.width, read.height,
                read.part.c_str(), read.allcolours, wideningname(read.widening));
    if (approximate) {
        std::printf(kPictureApproximate, 100 * kExplainedShare, 100 * read.explained);
    }
    if (read.reading == Reading::flat) {
        if (read.scale > 0) {
            std::printf(kPictureScaledSmoothly, read.scale, read.searched);
        } else {
            std::printf(kPictureSmoothed, read.searched);
        }
    }
}

} // namespace

void printmapping(const std::string& name, const MappedRom& rom)
{
    std::printf(kRomMapped, name.c_str(), static_cast<long long>(rom.size), mappingname(rom.map.mapping),
                rom.map.copier != 0 ? kCopierHeader : "");
}

void printsteps(const ColoursRun& run)
{
    if (run.read) {
        printread(run.report.coloursname, *run.read);
    }
    if (run.rom) {
        printmapping(run.report.romname, *run.rom);
        std::printf(kSearchingRows, run.report.romname.c_str());
    }
}

void printsteps(const PictureRun& run)
{
    if (run.read) {
        printread(run.picturename, *run.read);
    }
    if (run.rom) {
        printmapping(run.report.romname, *run.rom);
        std::printf(kSearchingPicture, run.report.romname.c_str());
    }
}
