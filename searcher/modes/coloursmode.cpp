#include "modes/coloursmode.h"

#include "formats/colourmemory.h"
#include "formats/palettefiles.h"
#include "modes/romfile.h"
#include "searches/rowsearch.h"

#include <algorithm>
#include <vector>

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
            run.screen = renderscreen(*memory.value.screen);
            report.onscreen = rowsonscreen(*run.screen);
            report.undrawn = run.screen->undrawn;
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
        std::transform(colours.begin(), colours.end(), words.begin(), [](const Rgb& colour) { return encode(colour); });
        report.rows = inrows(words);
        read.kind = ColoursRead::Kind::palettefile;
        read.colours = colours.size();
    }
    read.rows = report.rows.size();
    run.read = read;

    const Outcome<MappedRom, RomProblem> rom = openmappedrom(request.romname);
    if (!rom.ok()) {
        run.message = rommessage(request.romname, rom.problem);
        return {RunProblem::rom, run};
    }
    run.rom = rom.value;
    report.map = rom.value.map;
    const Outcome<std::vector<Piece>, SearchProblem> pieces =
        findpieces(rom.value.file, rom.value.size, report.rows, romopener(request.romname),
                   searchways(rom.value.size, request.path));
    if (!pieces.ok()) {
        run.message = rommessage(request.romname, RomProblem::unreadable);
        return {RunProblem::unreadable, run};
    }
    report.findings = findrows(report.rows, pieces.value);
    return {RunProblem::none, run};
}
