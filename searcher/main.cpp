// kestrel: finds the places where the palette of palette.bmp is stored in a
// ROM image and logs their offsets in pallog.log.
#include "bitmap.h"
#include "colour.h"
#include "console.h"
#include "platform.h"
#include "scan.h"
#include "texts.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr ToolFrame kFrame = {
    "Tintscout", 62, 1,
    "Wrong number of input-parameters.\n\nType\n    kestrel.exe <Rom-filename>\n\nto use this tool\n"};

constexpr char kBitmapName[] = "palette.bmp";
constexpr char kLogName[] = "pallog.log";
constexpr char kRomMissing[] = "ERROR. The rom you wanted to search the palette for, couldn't be found.";
constexpr char kRomTooLarge[] = "ERROR. The rom is too large: only roms smaller than 2 GiB can be searched.";
constexpr char kLogUnwritable[] = "ERROR. pallog.log couldn't be written.";
constexpr char kProgressMark = 'X';

} // namespace

std::uint8_t r[kColours], g[kColours], b[kColours];
std::int32_t ri[kColours], gi[kColours], bi[kColours];
std::uint8_t c1[kColours], c2[kColours];
std::uint8_t t1[kColours], t2[kColours];

namespace {

// The header and the no-match line: pallog.log opened for the text and
// closed again.
bool writelog(const char* mode, const std::string& text)
{
    std::FILE* log = std::fopen(kLogName, mode);
    if (log == nullptr) {
        return false;
    }
    const bool written = std::fputs(text.c_str(), log) >= 0;
    return closefile(log) && written;
}

void startlog(const char* romname)
{
    if (!writelog("w", std::string("Palette-logfile for ") + romname + ".\n" + "created with " + kMaker +
                           "s Tintscout\n" + "go to " + kWebAddress + " for latest updates.\n" + "\n" +
                           "Index\tOffset (in hex)\n\n")) {
        quitprogram(kLogUnwritable);
    }
}

// The match records go through one stream, opened for appending once the
// header is written. Its buffer is written out when it is full and at every
// progress mark, so that pallog.log grows as the scan goes and holds whole
// records up to a recent match; and at the end, before the summary or an
// error stop. A palette can match at every offset of a ROM's padding: one
// write for each record would cost more than the whole scan.
constexpr std::size_t kRecordBuffer = std::size_t{1} << 16;
char recordbuffer[kRecordBuffer];
std::FILE* records = nullptr;

// A failed write of the log ends the run; during the scan the progress line
// is ended first.
[[noreturn]] void logfailed(bool scanning)
{
    if (scanning) {
        std::fputs("\n", stdout);
    }
    quitprogram(kLogUnwritable);
}

void openrecords()
{
    records = std::fopen(kLogName, "a+");
    if (records == nullptr || std::setvbuf(records, recordbuffer, _IOFBF, sizeof recordbuffer) != 0) {
        logfailed(false);
    }
}

void closerecords()
{
    if (!closefile(records)) {
        logfailed(false);
    }
}

// "%i.\tx%X\n": the match number, a full stop, a tab, an x and the window's
// offset in upper-case hexadecimal.
void logmatch(int number, std::int32_t offset)
{
    char record[32];
    char* end = std::to_chars(record, record + sizeof record, number).ptr;
    *end++ = '.';
    *end++ = '\t';
    *end++ = 'x';
    const auto hex = static_cast<std::uint32_t>(offset);
    int digits = 1;
    while (digits < 8 && hex >> (4 * digits) != 0) {
        ++digits;
    }
    for (int k = digits - 1; k >= 0; --k) {
        *end++ = "0123456789ABCDEF"[hex >> (4 * k) & 0xF];
    }
    *end++ = '\n';
    const auto length = static_cast<std::size_t>(end - record);
    if (std::fwrite(record, 1, length, records) != length) {
        logfailed(true);
    }
}

// The size from the file system: counting the bytes would read the ROM twice.
std::int32_t romsize(std::FILE* rom)
{
    const std::int64_t size = filesize(rom);
    if (size < 0) {
        quitprogram(kRomUnreadable);
    }
    if (size > std::numeric_limits<std::int32_t>::max()) {
        quitprogram(kRomTooLarge);
    }
    return static_cast<std::int32_t>(size);
}

void progressmark()
{
    if (std::fflush(records) != 0) {
        logfailed(true);
    }
    std::fputc(kProgressMark, stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = startprogram(argc, argv, kFrame);
    const char* romname = arguments[1].c_str();

    std::fputs("checking palette.bmp...\n", stdout);
    std::FILE* bmp = openfile(kBitmapName, "rb");
    if (bmp == nullptr) {
        stopprogram("palette.bmp could not be found.\n");
    }
    const int mode = checkbmp(bmp);
    std::printf("read-mode set to %i\n", mode);
    std::fputs("reading palette-data...\n", stdout);
    readbmp(bmp, mode, r, g, b);
    std::fputs("\npalette read successfully\n\n\n", stdout);
    std::fclose(bmp);

    for (int i = 0; i < kColours; ++i) {
        getcolor(r[i], g[i], b[i], i, ri, gi, bi);
    }
    for (int i = 0; i < kColours; ++i) {
        c2[i] = static_cast<std::uint8_t>(makesnes1(ri[i], gi[i], bi[i], i, c1[i], c2[i]));
        c1[i] = static_cast<std::uint8_t>(makesnes2(ri[i], gi[i], bi[i], i, c1[i], c2[i]));
    }

    std::printf("searching for %s...\n", romname);
    std::FILE* rom = openfile(romname, "rb");
    if (rom == nullptr) {
        quitprogram(kRomMissing);
    }
    std::printf("%s found.\nloading file...\n", romname);
    std::fputs("file loaded successfully\n", stdout);
    std::fputs("checking filesize...\n", stdout);
    const std::int32_t size = romsize(rom);
    std::printf("size of %s is %iBytes\n", romname, size);
    std::printf("searching for palette entries in %s...\n", romname);
    startlog(romname);
    openrecords();

    for (int i = 0; i < kColours; ++i) {
        c2[i] = static_cast<std::uint8_t>(setbit(c2[i], 7));
    }
    int counter = 1;
    std::printf("\n  0%%  25%%  50%%  75%%  100%%\n  |    |    |    |    |\n  %c", kProgressMark);
    std::fflush(stdout);
    const bool scanned = scanrom(rom, size, c1, c2, t1, t2, progressmark, [&counter](std::int32_t offset) {
        logmatch(counter, offset);
        ++counter;
    });
    std::fputs("\n", stdout);
    closerecords();
    if (!scanned) {
        quitprogram(kRomUnreadable);
    }

    const int matches = counter - 1;
    std::printf("\nSearch in %s completed\n", romname);
    if (matches > 0) {
        std::printf("\n\n%i matches found. Offsets are stored in pallog.log\n\n\n", matches);
    } else {
        std::fputs("\n\nunfortunately, no matching palettes were found.\nperhaps the palettes are stored compressed in "
                   "this rom...\n\n\n",
                   stdout);
        if (!writelog("a+", "No matching palettes were found.\n")) {
            quitprogram(kLogUnwritable);
        }
    }
    std::fclose(rom);
    return EXIT_SUCCESS;
}
