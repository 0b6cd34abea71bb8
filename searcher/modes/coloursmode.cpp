/*
 * Turns an input already held in memory into rows of colours and looks for them in a ROM, filling
 * a report on the way. searchcolours() reads a colour memory or a palette file, redraws the screen
 * if the memory has one, holds that against a screenshot if one was given, and only then opens the
 * ROM and searches it. Each early return carries the run as filled so far and a message, so the
 * caller can still show the steps that were reached.
 */
#include "modes/coloursmode.h"

#include "colour/widening.h"
#include "console/console.h"
#include "formats/colourmemory.h"
#include "formats/palettefiles.h"
#include "formats/picture.h"
#include "kestreltexts.h"
#include "modes/picturepart.h"
#include "modes/romfile.h"
#include "searches/rowsearch.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace kestrel;

namespace {

// Where a screenshot holds each pixel of the screen: at the first pixel of
// its block of `across` x `down`, below `top` rows of the overscan.
struct ShotLayout {
    int across = 1;
    int down = 1;
    int top = 0;
};

// The layout of a picture of the console's screen: 256 x 224 pixels or 239
// high, scaled each way by a whole number (512 x 224 of a hires frame, 512 x
// 448); none of another size.
constexpr std::optional<ShotLayout> shotlayout(int width, int height)
{
    // The first test is what turns away a width of 0, which would pass the remainder test.
    if (width < kScreenWidth || width % kScreenWidth != 0) {
        return std::nullopt;
    }
    const int across = width / kScreenWidth;
    // The two scales are independent: 512 x 224 gives 2 across and 1 down. A height that is a
    // multiple of both 224 and 239 counts as the plain screen, as that is tried first.
    if (height >= kScreenHeight && height % kScreenHeight == 0) {
        return ShotLayout{across, height / kScreenHeight, 0};
    }
    if (height >= kOverscanHeight && height % kOverscanHeight == 0) {
        return ShotLayout{across, height / kOverscanHeight, kOverscanTop};
    }
    return std::nullopt;
}
static_assert(shotlayout(512, 478)->down == 2 && shotlayout(256, 239)->top == kOverscanTop);
static_assert(!shotlayout(255, 224) && !shotlayout(256, 240) && !shotlayout(0, 0));

// How many pixels of the screen show another colour than the screenshot,
// its colours narrowed by the widening that leaves the fewest: the
// emulator's.
std::size_t pixelsdifferingfromshot(const RenderedScreen& screen, const Pixels& shot, const ShotLayout& layout)
{
    // One tally for each widening, kept side by side in a single pass, since the picture does not
    // tell which one its emulator used.
    std::array<std::size_t, kWidenings> differing{};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // With a 512 x 478 shot, screen pixel (10, 5) is read at column 20, row 2 * (top + 5).
            // Only the first pixel of each block is looked at, so differences elsewhere in a
            // block, such as the second column of a hires pixel, do not count.
            const Rgb colour = shot.colour(layout.across * x, layout.down * (layout.top + y));
            const std::uint16_t drawn = screen.pixels[static_cast<std::size_t>(y * kScreenWidth + x)].colour;
            for (std::size_t w = 0; w < kWidenings; ++w) {
                differing[w] += narrowed(colour, static_cast<Widening>(w)).value == drawn ? 0 : 1;
            }
        }
    }
    // The choice is made once for the whole picture, not for each pixel: tallies of 900 and 12
    // give 12. Picking the best widening pixel by pixel would hide real differences.
    return *std::min_element(differing.begin(), differing.end());
}

// The screen redrawn from the state `name` held against the screenshot; the
// message where there is no screen or no picture of one.
Outcome<RowsReport::HeldShot, RunProblem> heldagainst(const ShotFile& shot, const std::optional<RenderedScreen>& screen,
                                                      const std::string& name, std::string& message)
{
    // Also the way out for palette files, which never set a screen, and for memories that came
    // without one.
    if (!screen) {
        message = textf(kShotWithoutScreen, name.c_str(), shot.name.c_str());
        return {RunProblem::input, {}};
    }
    const Outcome<Pixels, PictureProblem> picture = readpicture(shot.bytes);
    if (!picture.ok()) {
        message = picturemessage(shot.name, picture.problem);
        return {RunProblem::input, {}};
    }
    const std::optional<ShotLayout> layout = shotlayout(picture.value.width, picture.value.height);
    if (!layout) {
        message = textf(kShotNotScreen, shot.name.c_str(), picture.value.width, picture.value.height);
        return {RunProblem::input, {}};
    }
    return {RunProblem::none, {shot.name, pixelsdifferingfromshot(*screen, picture.value, *layout)}};
}

} // namespace

Outcome<ColoursRun, RunProblem> searchcolours(const ColoursRequest& request)
{
    ColoursRun run;
    RowsReport& report = run.report;
    report.romname = request.romname;
    report.coloursname = request.name;
    ColoursRead read;
    if (request.input.kind == InputKind::colours) {
        const Outcome<ColourMemory, MemoryProblem> memory = readcolourmemory(request.name, request.input.bytes);
        if (!memory.ok()) {
            run.message = memorymessage(request.name, memory);
            return {RunProblem::input, run};
        }
        report.rows = memory.value.rows;
        report.game = memory.value.game;
        if (memory.value.screen) {
            // The redrawn screen is kept in the run, not just measured here: the screenshot is
            // compared with it further down, and the caller draws its pictures from it.
            run.screen = renderscreen(*memory.value.screen);
            report.onscreen = rowsonscreen(*run.screen);
            report.undrawn = run.screen->undrawn;
            // A frame that came with the memory is a second, separate check of the redrawing; it
            // needs no screenshot from the user.
            if (memory.value.screen->frame) {
                report.framediffering = pixelsdiffering(*run.screen, *memory.value.screen->frame);
            }
        }
        read.kind = memory.value.maker == MemoryMaker::dump ? ColoursRead::Kind::dump : ColoursRead::Kind::state;
        read.statekind = memorykind(memory.value);
    } else {
        const Outcome<PaletteFile, ReadProblem> file =
            readpalette(formatofname(request.name).value, request.input.bytes, request.name);
        if (!file.ok()) {
            run.message = palettemessage(request.name, file);
            return {RunProblem::input, run};
        }
        const std::vector<Rgb>& colours = file.value.colours;
        std::vector<ColourWord> words(colours.size());
        // encode() also takes a whole palette, so its bare name would be ambiguous as an argument;
        // the lambda picks the form for one colour. `words` already has its full length, as
        // transform only overwrites elements.
        std::transform(colours.begin(), colours.end(), words.begin(), [](const Rgb& colour) { return encode(colour); });
        report.rows = inrows(words);
        read.kind = ColoursRead::Kind::palettefile;
        read.colours = colours.size();
    }
    read.rows = report.rows.size();
    // Stored before the screenshot and the ROM are tried, so a run that stops at either still
    // tells what was read.
    run.read = read;
    // Done ahead of the ROM, so an unsuitable screenshot ends the run before the search is paid
    // for and while no ROM is open.
    if (request.shot) {
        const Outcome<RowsReport::HeldShot, RunProblem> held =
            heldagainst(*request.shot, run.screen, request.name, run.message);
        if (!held.ok()) {
            return {held.problem, run};
        }
        report.shot = held.value;
    }

    const Outcome<MappedRom, RomProblem> rom = openmappedrom(request.romname);
    if (!rom.ok()) {
        run.message = rommessage(request.romname, rom.problem);
        return {RunProblem::rom, run};
    }
    // The ROM is left open on return, because the report reads from it afterwards; endsearch() in
    // searcher/main.cpp closes it once the files are written.
    run.rom = rom.value;
    report.map = rom.value.map;
    const Outcome<std::vector<Piece>, SearchProblem> pieces =
        findpieces(rom.value.file, rom.value.size, report.rows, romopener(request.romname),
                   searchways(rom.value.size, request.path));
    if (!pieces.ok()) {
        run.message = rommessage(request.romname, RomProblem::unreadable);
        return {RunProblem::unreadable, run};
    }
    // The search yields pieces, which are put together into findings for the rows here.
    report.findings = findrows(report.rows, pieces.value);
    return {RunProblem::none, run};
}
