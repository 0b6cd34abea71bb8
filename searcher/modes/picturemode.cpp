#include "modes/picturemode.h"

#include "colour/widening.h"
#include "console/console.h"
#include "formats/picture.h"
#include "formats/screen/screenstate.h"
#include "kestreltexts.h"
#include "modes/picturepart.h"
#include "modes/romfile.h"
#include "searches/shotsearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

using namespace kestrel;

namespace {

constexpr std::size_t kFewestShotColours = 3;

// A pixel's colour as one number, red highest, to count colours by.
std::uint32_t packed(const Pixels& picture, int x, int y)
{
    const Rgb colour = picture.colour(x, y);
    return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
}

// The colours counted.
std::vector<ColourCount> countsof(const std::map<std::uint32_t, std::size_t>& seen)
{
    std::vector<ColourCount> colours;
    for (const auto& [key, pixels] : seen) {
        colours.push_back({Rgb{static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                               static_cast<std::uint8_t>(key)},
                           pixels});
    }
    return colours;
}

// The colours of the part's pixels that are not transparent, and how many
// pixels each has.
std::vector<ColourCount> colourcounts(const Pixels& picture, const PicturePart& part)
{
    std::map<std::uint32_t, std::size_t> seen;
    for (int y = part.y; y < part.y + part.height; ++y) {
        for (int x = part.x; x < part.x + part.width; ++x) {
            if (!picture.transparent(x, y)) {
                ++seen[packed(picture, x, y)];
            }
        }
    }
    return countsof(seen);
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

// The colours of the part's pixels in its flat areas: those whose 3 x 3
// neighbours in the picture are all of their colour. Smoothing blends the
// colours where they meet and leaves them as they were inside.
std::vector<ColourCount> flatcolours(const Pixels& picture, const PicturePart& part)
{
    std::map<std::uint32_t, std::size_t> seen;
    for (int y = part.y; y < part.y + part.height; ++y) {
        for (int x = part.x; x < part.x + part.width; ++x) {
            if (picture.transparent(x, y)) {
                continue;
            }
            const std::uint32_t colour = packed(picture, x, y);
            bool flat = true;
            for (int dy = -1; dy <= 1 && flat; ++dy) {
                for (int dx = -1; dx <= 1 && flat; ++dx) {
                    flat = packed(picture, std::clamp(x + dx, 0, picture.width - 1),
                                  std::clamp(y + dy, 0, picture.height - 1)) == colour;
                }
            }
            if (flat) {
                ++seen[colour];
            }
        }
    }
    return countsof(seen);
}

// The colour words of a picture's colours, most pixels first, narrowed as
// the widening that explains the most of them undoes it (the first of the
// table on a tie); the share of its pixels that widening explains; of a
// picture read by its flat areas, all its colours as that widening narrows
// them.
struct ShotColours {
    std::vector<std::uint16_t> words;
    Widening widening = Widening::replicated;
    double explained = 0;
    Reading reading = Reading::exact;
    std::size_t allcolours = 0;
};

// The best widening of the colours, and the share of their pixels it explains.
std::pair<Widening, double> bestwidening(const std::vector<ColourCount>& colours)
{
    const std::array<std::size_t, kWidenings> explained = explainedpixels(colours);
    const auto best =
        static_cast<std::size_t>(std::max_element(explained.begin(), explained.end()) - explained.begin());
    std::size_t opaque = 0;
    for (const ColourCount& colour : colours) {
        opaque += colour.pixels;
    }
    return {static_cast<Widening>(best), opaque == 0 ? 0 : double(explained[best]) / double(opaque)};
}

// A widening explains the flat areas of a picture scaled with smoothing when
// it explains this much of their pixels; the rest are blends wide enough to
// look flat.
constexpr double kFlatExplainedShare = 0.9;

// The colours of the part of the picture; `smoothed`: the picture as a
// whole is read by its flat areas, and so is the part.
ShotColours shotcolours(const Pixels& picture, const PicturePart& part, bool smoothed = false)
{
    const std::vector<ColourCount> all = colourcounts(picture, part);
    const auto [widening, explained] = bestwidening(all);
    ShotColours colours{wordsbypixels(all, widening), widening, explained, Reading::exact, 0};
    colours.allcolours = colours.words.size();
    if (explained >= kExplainedShare) {
        return colours;
    }
    colours.reading = Reading::approximate;
    std::vector<ColourCount> flat = flatcolours(picture, part);
    const auto [flatwidening, flatexplained] = bestwidening(flat);
    flat.erase(std::remove_if(flat.begin(), flat.end(),
                              [w = flatwidening](const ColourCount& c) { return !explains(c.colour, w); }),
               flat.end());
    std::vector<std::uint16_t> flatwords = wordsbypixels(flat, flatwidening);
    if (smoothed || (flatexplained >= kFlatExplainedShare && flatwords.size() >= kFewestShotColours)) {
        colours.words = std::move(flatwords);
        colours.widening = flatwidening;
        colours.reading = Reading::flat;
        colours.allcolours = wordsbypixels(all, flatwidening).size();
    }
    return colours;
}

// The factor that a picture of the console's screen was scaled by, from its
// size: 256 pixels wide, 224 or 239 high, scaled alike both ways; 0 where its
// size is no such screen's.
double scaleof(const Pixels& picture)
{
    constexpr double kWidth = kScreenWidth;
    constexpr double kHeights[] = {kScreenHeight, kOverscanHeight};
    constexpr double kNear = 0.01;
    const double across = picture.width / kWidth;
    for (const double height : kHeights) {
        if (std::abs(picture.height / height - across) < kNear) {
            return across;
        }
    }
    return 0;
}

// The words searched for each colour: of an approximate picture, those
// within a level of it too.
std::vector<std::vector<std::uint16_t>> searchedwords(const ShotColours& colours)
{
    std::vector<std::vector<std::uint16_t>> words;
    for (const std::uint16_t word : colours.words) {
        words.push_back(colours.reading == Reading::approximate ? withinalevel(ColourWord{word})
                                                                : std::vector<std::uint16_t>{word});
    }
    return words;
}

} // namespace

Outcome<PictureRun, RunProblem> searchpicture(const PictureRequest& request)
{
    PictureRun run;
    run.picturename = request.name;
    run.report.romname = request.romname;
    const Outcome<Pixels, PictureProblem> picture = readpicture(request.bytes);
    if (!picture.ok()) {
        run.message = picturemessage(request.name, picture.problem);
        return {RunProblem::input, run};
    }
    const Pixels& pixels = picture.value;
    PicturePart part{pixels.width, pixels.height, 0, 0};
    std::string parttext;
    if (request.part) {
        const Outcome<PicturePart, PartProblem> named = parsepart(*request.part, pixels.width, pixels.height);
        if (!named.ok()) {
            run.message = partmessage(*request.part, pixels.width, pixels.height, named.problem);
            return {RunProblem::part, run};
        }
        part = named.value;
        parttext = textf(kPicturePart, part.width, part.height, part.x, part.y);
    }
    // A part is read as the whole picture is: by its flat areas where the
    // picture was scaled with smoothing, though the part holds few of them.
    const PicturePart all{pixels.width, pixels.height, 0, 0};
    const ShotColours whole = shotcolours(pixels, all);
    const ShotColours colours = request.part ? shotcolours(pixels, part, whole.reading == Reading::flat) : whole;
    const std::size_t count = colours.words.size();
    if (count < kFewestShotColours) {
        run.message =
            textf(kFewPictureColours, request.name.c_str(), parttext.c_str(), count, plural(count), kFewestShotColours);
        return {RunProblem::fewcolours, run};
    }
    run.read = PictureRead{pixels.width,       pixels.height,    parttext,        colours.allcolours,
                           colours.widening,   colours.explained, colours.reading, scaleof(pixels),
                           count};
    const std::vector<std::vector<std::uint16_t>> words = searchedwords(colours);

    const Outcome<MappedRom, RomProblem> rom = openmappedrom(request.romname);
    if (!rom.ok()) {
        run.message = rommessage(request.romname, rom.problem);
        return {RunProblem::rom, run};
    }
    run.rom = rom.value;
    const RomOpener reopen = romopener(request.romname);
    const SearchWays ways = searchways(rom.value.size, request.path);
    // A part's rows stand on the lattice that the rest of the picture shows:
    // the whole picture is searched first for it.
    Lattice lattice;
    const bool wholepicture = part.width == pixels.width && part.height == pixels.height;
    if (!wholepicture && whole.words.size() >= kFewestShotColours) {
        const Outcome<ShotFinding, SearchProblem> around =
            findwindows(rom.value.file, rom.value.size, searchedwords(whole), reopen, ways);
        if (!around.ok()) {
            run.message = rommessage(request.romname, RomProblem::unreadable);
            return {RunProblem::unreadable, run};
        }
        lattice = around.value.lattice;
    }
    const Outcome<ShotFinding, SearchProblem> found =
        findwindows(rom.value.file, rom.value.size, words, reopen, ways, lattice);
    if (!found.ok()) {
        run.message = rommessage(request.romname, RomProblem::unreadable);
        return {RunProblem::unreadable, run};
    }
    ShotReport& report = run.report;
    report.map = rom.value.map;
    report.colours = colours.words;
    report.windows = found.value.windows;
    report.covering = found.value.covering;
    report.common = found.value.common;
    return {RunProblem::none, run};
}
