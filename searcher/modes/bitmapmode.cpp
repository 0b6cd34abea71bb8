/*
 * Runs the console search for the palette of a bitmap on disk, from checking the bitmap to logging
 * its places in a ROM. searchbitmap() keeps a fixed order: bitmap, ROM, size, log, scan, summary.
 * Its helpers return what went wrong as a problem value, and searchbitmap() picks the message that
 * ends the run. The match log is shared: the scan's callbacks write to it as matches turn up, and
 * the summary adds a note when there were none.
 */
#include "modes/bitmapmode.h"

#include "colour/palette.h"
#include "console/console.h"
#include "console/messages.h"
#include "console/platform.h"
#include "kestreltexts.h"
#include "look/scan.h"
#include "modes/bitmap.h"
#include "modes/romfile.h"
#include "report/matchlog.h"

#include <cstdio>

using namespace kestrel;

namespace {

constexpr char kBitmapName[] = "palette.bmp";

// The header fields that the checks got to, each shown before it is checked.
void printbitmapfields(const Outcome<BitmapCheck, BitmapProblem>& check)
{
    const BitmapHeader& header = check.value.header;
    // Relies on BitmapProblem listing its problems in the order of the checks. A bitmap with 3
    // planes stops at `layers`, so height, width and planes are shown but not the depth; one
    // without a signature shows nothing. A passed check needs its own test, as `none` is the
    // lowest value.
    const auto reached = [&check](BitmapProblem step) { return check.ok() || check.problem >= step; };
    if (reached(BitmapProblem::wrongresolution)) {
        std::printf(kBitmapHeightLine, header.height);
        std::printf(kBitmapWidthLine, header.width);
    }
    if (reached(BitmapProblem::layers)) {
        std::printf(kBitmapLayersLine, header.planes);
    }
    if (reached(BitmapProblem::depth)) {
        std::printf(kBitmapDepthLine, header.depth);
    }
    if (check.ok()) {
        std::fputs(kBitmapChecked, stdout);
    }
}

// How a palette.bmp that cannot be searched for ends the run: a read that
// failed as an error, a bitmap of another form with a notice.
enum class BitmapEnding {
    error,
    notice,
};
constexpr Message<BitmapProblem, BitmapEnding> kBitmapMessages[] = {
    {BitmapProblem::unreadable, kBitmapUnreadable, BitmapEnding::error},
    {BitmapProblem::nosignature, kNoBitmap, BitmapEnding::notice},
    {BitmapProblem::wrongresolution, kWrongResolution, BitmapEnding::notice},
    {BitmapProblem::layers, kManyLayers, BitmapEnding::notice},
    {BitmapProblem::depth, kNot24Bits, BitmapEnding::notice},
    {BitmapProblem::compressed, kCompressed, BitmapEnding::notice},
};
static_assert(messagetable(kBitmapMessages, BitmapProblem::compressed));

// The palette of palette.bmp, open as `bmp`, which is closed: each header
// field is shown before it is checked, the read-mode once the checks passed.
Outcome<Palette, BitmapProblem> readbitmap(std::FILE* bmp)
{
    PaletteBitmap bitmap(bmp);
    const Outcome<BitmapCheck, BitmapProblem> check = bitmap.check();
    printbitmapfields(check);
    if (!check.ok()) {
        return {check.problem, {}};
    }
    std::printf(kReadingBitmap, readmodenumber(check.value.mode));
    const Outcome<Palette> colours = bitmap.palette(check.value.mode);
    std::fclose(bmp);
    if (!colours.ok()) {
        // Pixels that fail to read give the same problem as a header that fails to read, so both
        // end the run with one message.
        return {BitmapProblem::unreadable, {}};
    }
    std::fputs(kBitmapRead, stdout);
    return {BitmapProblem::none, colours.value};
}

void printmark()
{
    // The mark has no line end, so without the flush a buffered console would hold it back and the
    // bar would not move during the scan.
    std::fputc(kProgressMark, stdout);
    std::fflush(stdout);
}

// The two files that can fail during a scan are told apart because each ends the run with its own
// message.
enum class LoggedProblem {
    none,
    unreadable, // the ROM
    unwritable, // pallog.log
};

// Scans the ROM with the progress bar, logging every match; the number of matches.
Outcome<std::int64_t, LoggedProblem> scanandlog(std::FILE* rom, std::int32_t size, const PaletteWords& palette,
                                                MatchLog& log, SimdPath path)
{
    std::fputs(kProgressScale, stdout);
    printmark();
    std::int64_t matches = 0;
    // Both callbacks return false only when the log fails, which is why a scan that was stopped
    // counts below as an unwritable log. The first flushes the log before it prints its mark. The
    // second raises the count before recording, so the first match is number 1.
    const Outcome<Done, ScanProblem> scan = scanrom(
        rom, size, palette,
        [&log] {
            if (!log.flush().ok()) {
                return false;
            }
            printmark();
            return true;
        },
        [&log, &matches](std::int32_t offset) { return log.record(++matches, offset).ok(); }, scanblock(size), path);
    std::fputs("\n", stdout);
    // The log is finished whatever the scan's outcome, and a failure here counts even after a
    // complete scan. A log problem goes before a ROM problem when both occur.
    const bool logged = log.finish().ok();
    if (scan.problem == ScanProblem::stopped || !logged) {
        return {LoggedProblem::unwritable, matches};
    }
    return {scan.ok() ? LoggedProblem::none : LoggedProblem::unreadable, matches};
}

} // namespace

int searchbitmap(const std::string& romname, SimdPath path)
{
    const char* name = romname.c_str();
    std::fputs(kCheckingBitmap, stdout);
    // Binary mode matters on Windows, where text mode would translate line ends and shift the
    // offsets of header and pixels.
    const Outcome<std::FILE*, FileProblem> bmp = openfile(kBitmapName, "rb");
    if (!bmp.ok()) {
        stopwithnotice(kBitmapMissing);
    }
    const Outcome<Palette, BitmapProblem> colours = readbitmap(bmp.value);
    if (!colours.ok()) {
        const auto& message = messageof(kBitmapMessages, colours.problem);
        message.fields == BitmapEnding::error ? stopwitherror(message.text) : stopwithnotice(message.text);
    }

    std::printf(kSearchingRom, name);
    const Outcome<std::FILE*, RomProblem> rom = openrom(romname);
    if (!rom.ok()) {
        stopwitherror(rommessage(romname, rom.problem));
    }
    std::printf(kRomOpened, name);
    const Outcome<std::int32_t, RomProblem> size = romsize(rom.value);
    if (!size.ok()) {
        stopwitherror(rommessage(romname, size.problem));
    }
    std::printf(kRomSize, name, static_cast<int>(size.value), name);
    // Started only once the ROM is open and its size known, so a wrong ROM name ends the run
    // before the log is touched.
    MatchLog log;
    if (!log.start(name).ok()) {
        stopwitherror(kLogUnwritable);
    }
    const Outcome<std::int64_t, LoggedProblem> matches =
        scanandlog(rom.value, size.value, encode(colours.value), log, path);
    if (matches.problem == LoggedProblem::unwritable) {
        stopwitherror(kLogUnwritable);
    }
    if (!matches.ok()) {
        stopwitherror(rommessage(romname, RomProblem::unreadable));
    }
    std::printf(kSearchDone, name);
    if (matches.value > 0) {
        // The type behind std::int64_t differs between platforms, while printf needs the exact
        // type its format names, hence the cast.
        std::printf(kMatchesFound, static_cast<long long>(matches.value));
    } else {
        std::fputs(kNoMatches, stdout);
        // scanandlog() has already called finish() on the log by now, so nomatch() has to work on
        // a finished log.
        if (!log.nomatch().ok()) {
            stopwitherror(kLogUnwritable);
        }
    }
    std::fclose(rom.value);
    return finishrun();
}
