// kestrel: finds the places where the palette of palette.bmp is stored in a
// ROM image and logs their offsets in pallog.log.
#include "bitmap.h"
#include "colourmemory.h"
#include "console.h"
#include "kestreltexts.h"
#include "matchlog.h"
#include "palettefiles.h"
#include "picture.h"
#include "palette.h"
#include "platform.h"
#include "rowsearch.h"
#include "scan.h"
#include "scenepicture.h"
#include "scenereport.h"
#include "searchinput.h"
#include "shotreport.h"
#include "shotsearch.h"
#include "simdpaths.h"
#include "snesaddress.h"
#include "filename.h"
#include "widening.h"
#include "texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace kestrel;

namespace {

// The first look that the searches would take, and the paths there are.
std::string firstlooknote()
{
    const Outcome<SimdChoice> choice = chosensimdpath();
    return choice.ok() ? textf(kFirstLookLine, simdname(choice.value.path), simdnames().c_str())
                       : textf(kFirstLookUnknown, choice.value.asked.c_str(), simdnames().c_str());
}

constexpr ToolFrame kFrame = {"kestrel", "Tintscout", 62, 1, kTooFewArguments, kHelp, firstlooknote};
constexpr char kBitmapName[] = "palette.bmp";
constexpr std::size_t kFewestShotColours = 3;
// A widening explains a picture when it explains this much of its pixels.
constexpr double kExplainedShare = 0.995;

// The header fields that the checks got to, each shown before it is checked.
void printbitmapfields(const Outcome<BitmapCheck, BitmapProblem>& check)
{
    const BitmapHeader& header = check.value.header;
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

// Why a palette.bmp that could be read cannot be searched for.
const char* bitmapnotice(BitmapProblem problem)
{
    switch (problem) {
    case BitmapProblem::nosignature:
        return kNoBitmap;
    case BitmapProblem::wrongresolution:
        return kWrongResolution;
    case BitmapProblem::layers:
        return kManyLayers;
    case BitmapProblem::depth:
        return kNot24Bits;
    case BitmapProblem::compressed:
    case BitmapProblem::unreadable:
    case BitmapProblem::none:
        break;
    }
    return kCompressed;
}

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
        return {BitmapProblem::unreadable, {}};
    }
    std::fputs(kBitmapRead, stdout);
    return {BitmapProblem::none, colours.value};
}

// The rows of 16 colour words of a colour memory.
std::vector<PaletteWords> rowsof(const std::vector<ColourWord>& words)
{
    std::vector<PaletteWords> rows(words.size() / kColours);
    for (std::size_t i = 0; i < rows.size() * kColours; ++i) {
        rows[i / kColours][i % kColours] = words[i];
    }
    return rows;
}

// The rows of COLOURS, a colour memory or a palette file held in `bytes`:
// of a dump or savestate its colour memory, of a palette file its colours in
// rows of 16, a last row of fewer filled with black.
struct ColourRows {
    std::vector<PaletteWords> rows;
    std::string game; // the ROM's name that a savestate keeps
};

ColourRows readrows(const std::string& name, const SearchInput& input)
{
    if (input.kind == InputKind::colours) {
        const Outcome<ColourMemory, MemoryProblem> memory = readcolourmemory(name, input.bytes);
        if (!memory.ok()) {
            stopwitherror(memorymessage(name, memory));
        }
        const std::size_t rows = memory.value.words.size() / kColours;
        if (memory.value.maker == MemoryMaker::dump) {
            std::printf(kColoursRead, name.c_str(), rows, plural(rows));
        } else {
            std::printf(kStateRead, name.c_str(), memorykind(memory.value).c_str(), rows);
        }
        return {rowsof(memory.value.words), memory.value.game};
    }
    const Outcome<PaletteFile, ReadProblem> read = readpalette(formatofname(name).value, input.bytes, name);
    if (!read.ok()) {
        stopwitherror(palettemessage(name, read));
    }
    const std::vector<Rgb>& colours = read.value.colours;
    std::vector<ColourWord> words((colours.size() + kColours - 1) / kColours * kColours);
    std::transform(colours.begin(), colours.end(), words.begin(), [](const Rgb& colour) { return encode(colour); });
    const std::size_t rows = words.size() / kColours;
    std::printf(kPaletteFileRead, name.c_str(), colours.size(), plural(colours.size()), rows, plural(rows));
    return {rowsof(words), {}};
}

// The ROM's bytes at an offset, fewer past its end, for the header's search.
RomReader filereader(std::FILE* rom)
{
    return [rom](std::int64_t offset, std::size_t length) {
        std::string bytes(length, '\0');
        const std::size_t got = seekto(rom, offset) ? std::fread(bytes.data(), 1, length, rom) : 0;
        bytes.resize(got);
        return bytes;
    };
}

const char* mappingname(Mapping mapping)
{
    switch (mapping) {
    case Mapping::lorom:
        return kLoRom;
    case Mapping::hirom:
        return kHiRom;
    case Mapping::exhirom:
        return kExHiRom;
    case Mapping::unknown:
        break;
    }
    return kNoMapping;
}

void printmark()
{
    std::fputc(kProgressMark, stdout);
    std::fflush(stdout);
}

enum class SearchProblem {
    none,
    unreadable, // the ROM
    unwritable, // pallog.log
};

// Scans the ROM with the progress bar, logging every match; the number of matches.
Outcome<std::int64_t, SearchProblem> searchrom(std::FILE* rom, std::int32_t size, const PaletteWords& palette,
                                               MatchLog& log, SimdPath path)
{
    std::fputs(kProgressScale, stdout);
    printmark();
    std::int64_t matches = 0;
    const Outcome<Done, ScanProblem> scan = scanrom(
        rom, size, palette,
        [&log] {
            if (!log.flush()) {
                return false;
            }
            printmark();
            return true;
        },
        [&log, &matches](std::int32_t offset) { return log.record(++matches, offset); }, scanblock(size), path);
    std::fputs("\n", stdout);
    const bool logged = log.finish();
    if (scan.problem == ScanProblem::stopped || !logged) {
        return {SearchProblem::unwritable, matches};
    }
    return {scan.ok() ? SearchProblem::none : SearchProblem::unreadable, matches};
}

// kestrel ROM: the palette of palette.bmp, its matches logged in pallog.log.
int searchbitmap(const char* romname, SimdPath path)
{
    std::fputs(kCheckingBitmap, stdout);
    std::FILE* bmp = openfile(kBitmapName, "rb");
    if (bmp == nullptr) {
        stopwithnotice(kBitmapMissing);
    }
    const Outcome<Palette, BitmapProblem> colours = readbitmap(bmp);
    if (colours.problem == BitmapProblem::unreadable) {
        stopwitherror(kBitmapUnreadable);
    }
    if (!colours.ok()) {
        stopwithnotice(bitmapnotice(colours.problem));
    }

    std::printf(kSearchingRom, romname);
    std::FILE* rom = openfile(romname, "rb");
    if (rom == nullptr) {
        stopwitherror(kRomMissing);
    }
    std::printf(kRomOpened, romname);
    // The size from the file system: counting the bytes would read the ROM twice.
    const Outcome<std::int64_t> size = filesize(rom);
    if (!size.ok()) {
        stopwitherror(kRomUnreadable);
    }
    if (size.value > std::numeric_limits<std::int32_t>::max()) {
        stopwitherror(kRomTooLarge);
    }
    std::printf(kRomSize, romname, static_cast<int>(size.value), romname);
    MatchLog log;
    if (!log.start(romname)) {
        stopwitherror(kLogUnwritable);
    }
    const Outcome<std::int64_t, SearchProblem> matches =
        searchrom(rom, static_cast<std::int32_t>(size.value), encode(colours.value), log, path);
    if (matches.problem == SearchProblem::unwritable) {
        stopwitherror(kLogUnwritable);
    }
    if (!matches.ok()) {
        stopwitherror(kRomUnreadable);
    }
    std::printf(kSearchDone, romname);
    if (matches.value > 0) {
        std::printf(kMatchesFound, static_cast<long long>(matches.value));
    } else {
        std::fputs(kNoMatches, stdout);
        if (!log.nomatch()) {
            stopwitherror(kLogUnwritable);
        }
    }
    std::fclose(rom);
    return finishrun();
}

// The ROM, open at its start, its size and its mapping, which is shown.
struct MappedRom {
    std::FILE* file = nullptr;
    std::int32_t size = 0;
    RomMap map;
};

MappedRom openmappedrom(const std::string& romname)
{
    MappedRom rom;
    rom.file = openfile(romname.c_str(), "rb");
    if (rom.file == nullptr) {
        stopwitherror(kRomMissing);
    }
    const Outcome<std::int64_t> size = filesize(rom.file);
    if (!size.ok()) {
        stopwitherror(kRomUnreadable);
    }
    if (size.value > std::numeric_limits<std::int32_t>::max()) {
        stopwitherror(kRomTooLarge);
    }
    if (size.value == 0) {
        stopwitherror(textf(kRomEmpty, romname.c_str()));
    }
    rom.size = static_cast<std::int32_t>(size.value);
    rom.map = detectmapping(filereader(rom.file), size.value);
    std::printf(kRomMapped, romname.c_str(), static_cast<long long>(size.value), mappingname(rom.map.mapping),
                rom.map.copier != 0 ? kCopierHeader : "");
    return rom;
}

// The part of a picture, in ImageMagick's geometry WxH+X+Y.
struct PicturePart {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

Outcome<PicturePart> parsepart(const std::string& text)
{
    PicturePart part;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    const auto number = [&at, end](int& value, char after) {
        const std::from_chars_result read = std::from_chars(at, end, value);
        const bool ok = read.ec == std::errc() && read.ptr != at && *at != '-' && *at != '+' &&
                        (after == '\0' ? read.ptr == end : read.ptr < end && *read.ptr == after);
        at = ok && after != '\0' ? read.ptr + 1 : read.ptr;
        return ok;
    };
    const bool ok = number(part.width, 'x') && number(part.height, '+') && number(part.x, '+') &&
                    number(part.y, '\0') && part.width > 0 && part.height > 0;
    return {ok ? Unexplained::none : Unexplained::failed, part};
}

std::string picturemessage(const std::string& name, PictureProblem problem)
{
    switch (problem) {
    case PictureProblem::sixteenbit:
        return textf(kSixteenBits, name.c_str());
    case PictureProblem::toolarge:
        return textf(kPictureTooBig, name.c_str());
    case PictureProblem::notpicture:
    case PictureProblem::none:
        break;
    }
    return textf(kNoPicture, name.c_str());
}

const char* wideningname(Widening widening)
{
    constexpr const char* kNames[] = {kWidenedReplicated, kWidenedShifted, kWidenedRgb565, kWidenedGamma,
                                      kWidenedGammaRamp};
    return kNames[static_cast<std::size_t>(widening)];
}

// The colour words of a picture (of its part), most pixels first: its
// opaque pixels' colours, narrowed as the widening that explains the most
// of them undoes it (the first of the table on a tie); and whether that one
// explains too few of them to be exact.
struct ShotColours {
    std::vector<std::uint16_t> words;
    bool approximate = false;
};

// The part of the picture that PART names, and its text for the report
// (empty for the whole picture).
PicturePart takepart(const Pixels& picture, const std::string* partname, std::string& parttext)
{
    if (partname == nullptr) {
        return {picture.width, picture.height, 0, 0};
    }
    const Outcome<PicturePart> part = parsepart(*partname);
    if (!part.ok()) {
        stopwitherror(textf(kPartMalformed, partname->c_str()));
    }
    if (std::int64_t{part.value.x} + part.value.width > picture.width ||
        std::int64_t{part.value.y} + part.value.height > picture.height) {
        stopwitherror(textf(kPartOutside, partname->c_str(), picture.width, picture.height));
    }
    parttext = textf(kPicturePart, part.value.width, part.value.height, part.value.x, part.value.y);
    return part.value;
}

// The colours of the part's pixels that are not transparent, and how many
// pixels each has.
std::vector<ColourCount> colourcounts(const Pixels& picture, const PicturePart& part)
{
    std::map<std::uint32_t, std::size_t> seen;
    for (int y = part.y; y < part.y + part.height; ++y) {
        for (int x = part.x; x < part.x + part.width; ++x) {
            if (!picture.transparent(x, y)) {
                const Rgb colour = picture.colour(x, y);
                ++seen[std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue];
            }
        }
    }
    std::vector<ColourCount> colours;
    for (const auto& [key, pixels] : seen) {
        colours.push_back({Rgb{static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                               static_cast<std::uint8_t>(key)},
                           pixels});
    }
    return colours;
}

// The words that the colours narrow to, those of the most pixels first.
std::vector<std::uint16_t> wordsbypixels(const std::vector<ColourCount>& colours, Widening widening)
{
    std::map<std::uint16_t, std::size_t> words;
    for (const ColourCount& colour : colours) {
        words[narrowed(colour.colour, widening).value] += colour.pixels;
    }
    std::vector<std::pair<std::size_t, std::uint16_t>> bypixels;
    for (const auto& [word, pixels] : words) {
        bypixels.emplace_back(pixels, word);
    }
    std::stable_sort(bypixels.begin(), bypixels.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::uint16_t> found;
    for (const auto& entry : bypixels) {
        found.push_back(entry.second);
    }
    return found;
}

// The colours of the picture SHOT (of its part PART), held in `bytes`,
// narrowed.
ShotColours readshot(const std::string& name, const std::string& bytes, const std::string* partname)
{
    const Outcome<Pixels, PictureProblem> picture = readpicture(bytes);
    if (!picture.ok()) {
        stopwitherror(picturemessage(name, picture.problem));
    }
    std::string parttext;
    const PicturePart part = takepart(picture.value, partname, parttext);
    const std::vector<ColourCount> colours = colourcounts(picture.value, part);

    const std::array<std::size_t, kWidenings> explained = explainedpixels(colours);
    const auto best =
        static_cast<std::size_t>(std::max_element(explained.begin(), explained.end()) - explained.begin());
    const auto widening = static_cast<Widening>(best);
    const std::vector<std::uint16_t> words = wordsbypixels(colours, widening);
    if (words.size() < kFewestShotColours) {
        stopwitherror(textf(kFewPictureColours, name.c_str(), parttext.c_str(), words.size(), plural(words.size())));
    }
    std::printf(kPictureRead, name.c_str(), picture.value.width, picture.value.height, parttext.c_str(), words.size(),
                wideningname(widening));
    std::size_t opaque = 0;
    for (const ColourCount& colour : colours) {
        opaque += colour.pixels;
    }
    const double share = opaque == 0 ? 0 : double(explained[best]) / double(opaque);
    if (share < kExplainedShare) {
        std::printf(kPictureApproximate, 100 * share);
    }
    return {words, share < kExplainedShare};
}

// kestrel ROM COLOURS: every row of a colour memory, whole or in pieces;
// COLOURS has the extension of a dump, a savestate or a palette file.
int searchrows(const std::string& romname, const std::string& coloursname, const SearchInput& input, SimdPath path)
{
    SceneReport report;
    report.romname = romname;
    const ColourRows rows = readrows(coloursname, input);
    report.rows = rows.rows;
    report.coloursname = coloursname;
    report.game = rows.game;

    const MappedRom rom = openmappedrom(romname);
    report.map = rom.map;
    std::printf(kSearchingRows, romname.c_str());
    const RomOpener reopen = [&romname] { return openfile(romname.c_str(), "rb"); };
    const Outcome<std::vector<Piece>, ScanProblem> pieces =
        findpieces(rom.file, rom.size, report.rows, reopen, searchways(rom.size, path));
    if (!pieces.ok()) {
        stopwitherror(kRomUnreadable);
    }
    report.findings = findrows(report.rows, pieces.value);
    report.swatches = outputisterminal() && std::getenv("NO_COLOR") == nullptr;
    printreport(report);
    if (!replacefile(kTableName, systemlines(reporttable(report)))) {
        stopwitherror(kTableUnwritable);
    }
    if (!replacefile(kPictureName, scenepicture(report, filereader(rom.file)).png())) {
        stopwitherror(kPictureUnwritable);
    }
    std::fputs(kFilesWritten, stdout);
    std::fclose(rom.file);
    return finishrun();
}

// kestrel ROM SHOT [PART]: the places that hold the colours of a picture.
int searchshot(const std::string& romname, const std::string& shotname, const std::string& bytes,
               const std::string* part, SimdPath path)
{
    ShotReport report;
    report.romname = romname;
    const ShotColours colours = readshot(shotname, bytes, part);
    report.colours = colours.words;
    // Of an approximate picture, each colour stands for the words within a
    // level of it too.
    std::vector<std::vector<std::uint16_t>> words;
    for (const std::uint16_t word : colours.words) {
        words.push_back(colours.approximate ? withinalevel(ColourWord{word}) : std::vector<std::uint16_t>{word});
    }

    const MappedRom rom = openmappedrom(romname);
    report.map = rom.map;
    std::printf(kSearchingPicture, romname.c_str());
    const RomOpener reopen = [&romname] { return openfile(romname.c_str(), "rb"); };
    const Outcome<ShotFinding, ScanProblem> found = findwindows(rom.file, rom.size, words, reopen, searchways(rom.size, path));
    if (!found.ok()) {
        stopwitherror(kRomUnreadable);
    }
    report.windows = found.value.windows;
    report.common = found.value.common;
    report.swatches = outputisterminal() && std::getenv("NO_COLOR") == nullptr;
    printshotreport(report, filereader(rom.file));
    if (!replacefile(kTableName, systemlines(shottable(report)))) {
        stopwitherror(kTableUnwritable);
    }
    if (!replacefile(kPictureName, shotpicture(report, filereader(rom.file)).png())) {
        stopwitherror(kPictureUnwritable);
    }
    std::fputs(kShotFilesWritten, stdout);
    std::fclose(rom.file);
    return finishrun();
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    const Outcome<SimdChoice> simd = chosensimdpath();
    if (!simd.ok()) {
        stopwitherror(textf(kSimdUnknown, simd.value.asked.c_str(), simdnames().c_str()));
    }
    const SimdPath path = simd.value.path;
    // What stands after the ROM is searched by; a ROM's name there is left
    // alone, as a wildcard that matches several ROMs puts it there.
    if (line.arguments.size() > 2 && !isromname(line.arguments[2])) {
        const std::string& name = line.arguments[2];
        std::printf(kReadingInput, name.c_str());
        const Outcome<SearchInput, InputProblem> input = readsearchinput(name);
        if (!input.ok()) {
            stopwitherror(inputmessage(name, input));
        }
        if (input.value.kind == InputKind::picture) {
            return searchshot(line.arguments[1], name, input.value.bytes,
                              line.arguments.size() > 3 ? &line.arguments[3] : nullptr, path);
        }
        return searchrows(line.arguments[1], name, input.value, path);
    }
    return searchbitmap(line.arguments[1].c_str(), path);
}
