#include "modes/coloursmode.h"

#include "formats/colourmemory.h"
#include "console/console.h"
#include "report/kestreltexts.h"
#include "formats/palettefiles.h"
#include "modes/romfile.h"
#include "searches/rowsearch.h"
#include "report/rowsreport.h"
#include "report/searchend.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kestrel;

int searchcolours(const std::string& romname, const std::string& name, const SearchInput& input, SimdPath path)
{
    RowsReport report;
    report.romname = romname;
    report.coloursname = name;
    if (input.kind == InputKind::colours) {
        const Outcome<ColourMemory, MemoryProblem> memory = readcolourmemory(name, input.bytes);
        if (!memory.ok()) {
            stopwitherror(memorymessage(name, memory));
        }
        report.rows = memory.value.rows;
        report.game = memory.value.game;
        if (memory.value.maker == MemoryMaker::dump) {
            std::printf(kColoursRead, name.c_str(), report.rows.size(), plural(report.rows.size()));
        } else {
            std::printf(kStateRead, name.c_str(), memorykind(memory.value).c_str(), report.rows.size());
        }
    } else {
        const Outcome<PaletteFile, ReadProblem> read = readpalette(formatofname(name).value, input.bytes, name);
        if (!read.ok()) {
            stopwitherror(palettemessage(name, read));
        }
        const std::vector<Rgb>& colours = read.value.colours;
        std::vector<ColourWord> words(colours.size());
        std::transform(colours.begin(), colours.end(), words.begin(), [](const Rgb& colour) { return encode(colour); });
        report.rows = inrows(words);
        std::printf(kPaletteFileRead, name.c_str(), colours.size(), plural(colours.size()), report.rows.size(),
                    plural(report.rows.size()));
    }

    const Outcome<MappedRom, RomProblem> rom = openmappedrom(romname);
    if (!rom.ok()) {
        stopwitherror(rommessage(romname, rom.problem));
    }
    printmapping(romname, rom.value);
    report.map = rom.value.map;
    std::printf(kSearchingRows, romname.c_str());
    const RomOpener reopen = romopener(romname);
    const Outcome<std::vector<Piece>, SearchProblem> pieces =
        findpieces(rom.value.file, rom.value.size, report.rows, reopen, searchways(rom.value.size, path));
    if (!pieces.ok()) {
        stopwitherror(rommessage(romname, RomProblem::unreadable));
    }
    report.findings = findrows(report.rows, pieces.value);
    report.swatches = showswatches();
    printrowsreport(report);
    return endsearch(rom.value, rowstable(report), rowspicture(report, filereader(rom.value.file)), kFilesWritten);
}
