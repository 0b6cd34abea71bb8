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
#include "report/json.h"
#include "report/rowsreport.h"
#include "report/runsteps.h"
#include "report/searchend.h"
#include "report/shotreport.h"

#include <cstdio>
#include <cstdlib>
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

constexpr ToolFrame kFrame = {"kestrel", "Tintscout", 62, 1, kTooFewArguments, kHelp, firstlooknote, "--json"};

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

// How a run that stopped ends: in the console's text, with its message; as
// findings, the problem's id and message on standard output, status 1.
int stoprun(bool findings, const char* id, const std::string& message)
{
    if (!findings) {
        stopwitherror(message);
    }
    std::fputs(problemjson(id, message).c_str(), stdout);
    finishrun();
    return EXIT_FAILURE;
}

// A search that got to its report: palettes.tsv and palettes.png written
// (and screen.png, of a state whose screen is redrawn), the ROM closed, then
// `last`: the line that names the files after the console's report, or the
// findings.
int endsearch(bool findings, const MappedRom& rom, const std::string& table, const Picture& picture,
              const std::string& last, const std::optional<Picture>& screen = std::nullopt)
{
    const Outcome<Done, FilesProblem> files = writefiles(table, picture, screen);
    std::fclose(rom.file);
    if (!files.ok()) {
        return stoprun(findings, "files", filesmessage(files.problem));
    }
    std::fputs(last.c_str(), stdout);
    return finishrun();
}

// A search that stopped before its report: the steps it reached and its
// message; as findings, the run as JSON.
template <typename Run> int endearly(bool findings, const Outcome<Run, RunProblem>& run)
{
    if (!findings) {
        std::fputs(steptext(run.value).c_str(), stdout);
        stopwitherror(run.value.message);
    }
    std::fputs(runjson(run, {}, steptext(run.value)).c_str(), stdout);
    finishrun();
    return EXIT_FAILURE;
}

// A search's report and its files; as findings, the run as JSON, which
// holds the console's text too.
int endwithreport(bool findings, const Outcome<ColoursRun, RunProblem>& run)
{
    if (!run.ok()) {
        return endearly(findings, run);
    }
    RowsReport report = run.value.report;
    report.swatches = !findings && showswatches();
    const MappedRom& rom = *run.value.rom;
    const RomReader read = filereader(rom.file);
    const std::string text = steptext(run.value) + rowsreporttext(report);
    if (!findings) {
        std::fputs(text.c_str(), stdout);
    }
    const std::optional<Picture> screen =
        run.value.screen ? std::optional<Picture>(screenpicture(*run.value.screen)) : std::nullopt;
    return endsearch(findings, rom, rowstable(report), rowspicture(report, read, run.value.screen),
                     findings ? runjson(run, read, text + kFilesWritten) : kFilesWritten, screen);
}

int endwithreport(bool findings, const Outcome<PictureRun, RunProblem>& run)
{
    if (!run.ok()) {
        return endearly(findings, run);
    }
    ShotReport report = run.value.report;
    report.swatches = !findings && showswatches();
    const MappedRom& rom = *run.value.rom;
    const RomReader read = filereader(rom.file);
    const std::string text = steptext(run.value) + shotreporttext(report, read);
    if (!findings) {
        std::fputs(text.c_str(), stdout);
    }
    return endsearch(findings, rom, shottable(report), shotpicture(report, read),
                     findings ? runjson(run, read, text + kShotFilesWritten) : kShotFilesWritten);
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    const bool findings = line.findings;
    const Outcome<SimdChoice> simd = chosensimdpath();
    if (!simd.ok()) {
        return stoprun(findings, "arguments", textf(kSimdUnknown, simd.value.asked.c_str(), simdnames().c_str()));
    }
    const std::string& rom = line.arguments[1];
    // What stands after the ROM is searched by; a ROM's name there is left
    // alone, as a wildcard that matches several ROMs puts it there, unless
    // what stands first is what a search goes by: then the two are swapped.
    const bool romsecond = line.arguments.size() > 2 && isromname(line.arguments[2]);
    const std::optional<const char*> firstkind = romsecond ? kindinromsplace(rom) : std::nullopt;
    if (firstkind) {
        return stoprun(findings, "arguments", swappedmessage(line.arguments, *firstkind));
    }
    if (line.arguments.size() < 3 || romsecond) {
        if (findings) {
            return stoprun(findings, "arguments", kFindingsNeedInput);
        }
        return searchbitmap(rom, simd.value.path);
    }
    const std::string& name = line.arguments[2];
    if (!findings) {
        std::printf(kReadingInput, name.c_str());
    }
    const Outcome<SearchInput, InputProblem> input = readsearchinput(name);
    if (!input.ok()) {
        return stoprun(findings, "input", inputmessage(name, input));
    }
    if (input.value.kind == InputKind::picture) {
        const std::optional<std::string> part =
            line.arguments.size() > 3 ? std::optional<std::string>(line.arguments[3]) : std::nullopt;
        return endwithreport(findings, searchpicture({rom, name, input.value.bytes, part, simd.value.path}));
    }
    // A screenshot after a state: the moment's, to hold its screen against.
    std::optional<ShotFile> shot;
    if (line.arguments.size() > 3) {
        const std::string& shotname = line.arguments[3];
        const Outcome<SearchInput, InputProblem> picture = readsearchinput(shotname);
        const bool ofnokind = picture.problem == InputProblem::text || picture.problem == InputProblem::unknown;
        if (ofnokind || (picture.ok() && picture.value.kind != InputKind::picture)) {
            return stoprun(findings, "input", textf(kShotNotPicture, shotname.c_str()));
        }
        if (!picture.ok()) {
            return stoprun(findings, "input", inputmessage(shotname, picture));
        }
        shot = ShotFile{shotname, picture.value.bytes};
    }
    return endwithreport(findings, searchcolours({rom, name, input.value, simd.value.path, shot}));
}
