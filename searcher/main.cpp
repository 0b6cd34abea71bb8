// kestrel: finds where a palette is stored in a ROM image, by what stands
// after the ROM's name: nothing (the palette of palette.bmp, logged in
// pallog.log), a colour memory or palette file (each of its rows), or a
// picture (the places of its colours).
#include "console/console.h"
#include "kestreltexts.h"
#include "look/simdpaths.h"
#include "modes/bitmapmode.h"
#include "modes/coloursmode.h"
#include "modes/picturemode.h"
#include "modes/searchinput.h"
#include "report/rowsreport.h"
#include "report/runsteps.h"
#include "report/searchend.h"
#include "report/shotreport.h"

#include <cstdio>
#include <optional>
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

// A name as the command to type takes it: quoted where it holds a blank.
std::string typedargument(const std::string& argument)
{
    return argument.find_first_of(" \t") == std::string::npos ? argument : "\"" + argument + "\"";
}

// The message of a search input given first and a ROM second, with the
// command that puts them in their places.
std::string swappedmessage(const std::vector<std::string>& arguments, const char* kind)
{
    std::string command =
        typedname(kFrame.program) + " " + typedargument(arguments[2]) + " " + typedargument(arguments[1]);
    for (std::size_t k = 3; k < arguments.size(); ++k) {
        command += " " + typedargument(arguments[k]);
    }
    return textf(kRomComesFirst, arguments[1].c_str(), kind, arguments[2].c_str(), command.c_str());
}

// The steps of a search as far as it went, then its message; or its report,
// palettes.tsv and palettes.png written, and the end of the run.
int endwithreport(const Outcome<ColoursRun, RunProblem>& run)
{
    printsteps(run.value);
    if (!run.ok()) {
        stopwitherror(run.value.message);
    }
    RowsReport report = run.value.report;
    report.swatches = showswatches();
    const MappedRom& rom = *run.value.rom;
    printrowsreport(report);
    return endsearch(rom, rowstable(report), rowspicture(report, filereader(rom.file)), kFilesWritten);
}

int endwithreport(const Outcome<PictureRun, RunProblem>& run)
{
    printsteps(run.value);
    if (!run.ok()) {
        stopwitherror(run.value.message);
    }
    ShotReport report = run.value.report;
    report.swatches = showswatches();
    const MappedRom& rom = *run.value.rom;
    const RomReader read = filereader(rom.file);
    printshotreport(report, read);
    return endsearch(rom, shottable(report), shotpicture(report, read), kShotFilesWritten);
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
    const std::string& rom = line.arguments[1];
    // What stands after the ROM is searched by; a ROM's name there is left
    // alone, as a wildcard that matches several ROMs puts it there, unless
    // what stands first is what a search goes by: then the two are swapped.
    const bool romsecond = line.arguments.size() > 2 && isromname(line.arguments[2]);
    const std::optional<const char*> firstkind = romsecond ? kindinromsplace(rom) : std::nullopt;
    if (firstkind) {
        stopwitherror(swappedmessage(line.arguments, *firstkind));
    }
    if (line.arguments.size() < 3 || romsecond) {
        return searchbitmap(rom, simd.value.path);
    }
    const std::string& name = line.arguments[2];
    std::printf(kReadingInput, name.c_str());
    const Outcome<SearchInput, InputProblem> input = readsearchinput(name);
    if (!input.ok()) {
        stopwitherror(inputmessage(name, input));
    }
    if (input.value.kind == InputKind::picture) {
        const std::optional<std::string> part =
            line.arguments.size() > 3 ? std::optional<std::string>(line.arguments[3]) : std::nullopt;
        return endwithreport(searchpicture({rom, name, input.value.bytes, part, simd.value.path}));
    }
    return endwithreport(searchcolours({rom, name, input.value, simd.value.path}));
}
