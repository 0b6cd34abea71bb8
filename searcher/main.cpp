// kestrel: finds the places where the palette of palette.bmp is stored in a
// ROM image and logs their offsets in pallog.log.
#include "bitmap.h"
#include "console.h"
#include "matchlog.h"
#include "palette.h"
#include "platform.h"
#include "scan.h"
#include "texts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr const char* kHelp[] = {
    "Usage: kestrel ROM\n"
    "Finds every place in the SNES ROM image ROM where the palette of palette.bmp is stored,\n"
    "and logs the places in pallog.log.\n\n"
    "  ROM          the ROM image to search; arguments after it are ignored\n\n"
    "In the working directory:\n"
    "  palette.bmp  read: the palette to look for, an uncompressed 24-bit bitmap 8 pixels wide\n"
    "               and 8, 4 or 2 high; colours 0-7 its top row, 8-15 the first row of its\n"
    "               lower half\n"
    "  pallog.log   written: the offsets found, numbered from 1, in hexadecimal after an x\n\n",
    kHelpEnd, nullptr};
constexpr ToolFrame kFrame = {
    "kestrel",
    "Tintscout",
    62,
    1,
    "Wrong number of input-parameters.\n\nType\n    kestrel.exe <Rom-filename>\n\nto use this tool\n",
    kHelp};

constexpr char kBitmapName[] = "palette.bmp";
constexpr char kBitmapUnreadable[] = "ERROR. palette.bmp couldn't be read.";
constexpr char kWrongResolution[] = "wrong resolution in palette.bmp\n";
constexpr char kResolutions[] = "palette.bmp must be either 8x8 or 8x4 or 8x2 pixels large.\n";
constexpr char kRomMissing[] = "ERROR. The rom you wanted to search the palette for, couldn't be found.";
constexpr char kRomTooLarge[] = "ERROR. The rom is too large: only roms smaller than 2 GiB can be searched.";
constexpr char kLogUnwritable[] = "ERROR. pallog.log couldn't be written.";
constexpr char kProgressMark = 'X';

void printmark()
{
    std::fputc(kProgressMark, stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    const char* romname = line.arguments[1].c_str();

    std::fputs("checking palette.bmp...\n", stdout);
    std::FILE* bmp = openfile(kBitmapName, "rb");
    if (bmp == nullptr) {
        stopprogram("palette.bmp could not be found.\n");
    }
    PaletteBitmap bitmap(bmp);
    const std::optional<BitmapHeader> header = bitmap.header();
    if (!header) {
        quitprogram(kBitmapUnreadable);
    }
    if (!header->signature) {
        stopprogram("palette.bmp is not a valid Windows-bitmap\n");
    }
    std::printf("Bitmap-height: %ipx.\n", header->height);
    std::printf("Bitmap-width: %ipx.\n", header->width);
    const int mode = readmode(header->height);
    if (mode == 0 || header->width != kBitmapWidth) {
        stopprogram(kWrongResolution, kResolutions);
    }
    std::printf("Bitmap-layers: %i\n", header->planes);
    if (header->planes != kBitmapPlanes) {
        stopprogram("The bitmap contains more than one layer.\nThis tool needs exactly one single layer to proceed.\n");
    }
    std::printf("Bitmap-depth: %ibits\n", header->depth);
    if (header->depth != kBitmapDepth) {
        stopprogram("The bitmap doesn't use 24bit-colors.\nPlease use another bitmap with 24bit-colors.\n");
    }
    if (header->compression != 0) {
        stopprogram("The bitmap is compressed.\nPlease use uncompressed graphics to proceed.\n");
    }
    std::fputs("Bitmap-compression: none\n", stdout);
    std::fputs("\npalette.bmp checking done.\n\n\n", stdout);
    std::printf("read-mode set to %i\n", mode);
    std::fputs("reading palette-data...\n", stdout);
    const std::optional<Palette> colours = bitmap.palette(mode);
    if (!colours) {
        quitprogram(kBitmapUnreadable);
    }
    std::fputs("\npalette read successfully\n\n\n", stdout);
    std::fclose(bmp);
    const PaletteWords palette = encode(*colours);

    std::printf("searching for %s...\n", romname);
    std::FILE* rom = openfile(romname, "rb");
    if (rom == nullptr) {
        quitprogram(kRomMissing);
    }
    std::printf("%s found.\nloading file...\n", romname);
    std::fputs("file loaded successfully\n", stdout);
    std::fputs("checking filesize...\n", stdout);
    // The size from the file system: counting the bytes would read the ROM twice.
    const std::int64_t size = filesize(rom);
    if (size < 0) {
        quitprogram(kRomUnreadable);
    }
    if (size > std::numeric_limits<std::int32_t>::max()) {
        quitprogram(kRomTooLarge);
    }
    std::printf("size of %s is %iBytes\n", romname, static_cast<int>(size));
    std::printf("searching for palette entries in %s...\n", romname);
    MatchLog log;
    if (!log.start(romname)) {
        quitprogram(kLogUnwritable);
    }

    std::printf("\n  0%%  25%%  50%%  75%%  100%%\n  |    |    |    |    |\n  %c", kProgressMark);
    std::fflush(stdout);
    std::int64_t matches = 0;
    const ScanEnd end = scanrom(
        rom, static_cast<std::int32_t>(size), palette,
        [&log] {
            if (!log.flush()) {
                return false;
            }
            printmark();
            return true;
        },
        [&log, &matches](std::int32_t offset) { return log.record(++matches, offset); },
        scanblock(static_cast<std::int32_t>(size)));
    std::fputs("\n", stdout);
    const bool logged = log.finish();
    if (end == ScanEnd::stopped || !logged) {
        quitprogram(kLogUnwritable);
    }
    if (end == ScanEnd::unreadable) {
        quitprogram(kRomUnreadable);
    }

    std::printf("\nSearch in %s completed\n", romname);
    if (matches > 0) {
        std::printf("\n\n%s matches found. Offsets are stored in pallog.log\n\n\n", std::to_string(matches).c_str());
    } else {
        std::fputs("\n\nunfortunately, no matching palettes were found.\nperhaps the palettes are stored compressed in "
                   "this rom...\n\n\n",
                   stdout);
        if (!log.nomatch()) {
            quitprogram(kLogUnwritable);
        }
    }
    std::fclose(rom);
    return finishrun();
}
