/*
 * Sorts a command line into a start state, prints the texts around a run and ends runs early.
 * startprogram looks for help, then version, takes out the findings option, and only then tests
 * the number of arguments and unknown options, so an earlier test hides a later one. It does not
 * end the process itself: endatstart turns its result into an exit status or a stop. Both stops
 * meet in stopwithnotice, which pauses and exits.
 */
#include "console/console.h"

#include "console/filename.h"
#include "console/platform.h"
#include "console/texts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void printbanner(const ToolFrame& frame)
{
    std::printf(kBannerTitle, kMaker, frame.title, kVersion, kAttribution);
    std::printf(kBannerWebAddress, kWebAddress);
    std::fputs(std::string(static_cast<std::size_t>(frame.rulelength), '-').c_str(), stdout);
    std::fputs("\n\n", stdout);
}

// Only a missing file counts as no file: a folder or an unreadable file of that name still keeps
// the argument from being taken as an option.
bool namesfile(const std::string& argument) { return openfile(argument.c_str(), "rb").problem != FileProblem::missing; }

// Whether an argument is `option` (or `alias`) and names no file.
bool asked(const std::vector<std::string>& arguments, const char* option, const char* alias = nullptr)
{
    // The search skips the program name, so the list must hold at least that.
    return std::any_of(arguments.begin() + 1, arguments.end(), [&](const std::string& argument) {
        return (argument == option || (alias != nullptr && argument == alias)) && !namesfile(argument);
    });
}

bool looksasoption(const std::string& argument)
{
    // "-x" and "--x" pass, while "-5" and a lone "-" do not. isalpha needs the cast, as a byte of
    // a UTF-8 name may be negative as a char.
    const bool dashed = argument.size() > 1 && argument[0] == '-' &&
                        (argument[1] == '-' || std::isalpha(static_cast<unsigned char>(argument[1])) != 0);
    // An extension marks a mistyped file name: "-game.smc" is left for the tool to report.
    return dashed && extensionof(argument).empty();
}

} // namespace

CommandLine startprogram(int argc, char** argv, const ToolFrame& frame)
{
    startconsole();
    std::vector<std::string> arguments = expandarguments(argc, argv);
    if (asked(arguments, "--help", "-h")) {
        for (const char* const* part = frame.helpparts; *part != nullptr; ++part) {
            std::fputs(*part, stdout);
        }
        return {std::move(arguments), CommandLine::Start::answered, {}, false};
    }
    if (asked(arguments, "--version")) {
        std::printf(kVersionLines, frame.program, frame.title, kVersion, kProduct);
        if (frame.versionnote != nullptr) {
            std::fputs(frame.versionnote().c_str(), stdout);
        }
        return {std::move(arguments), CommandLine::Start::answered, {}, false};
    }
    const auto findingsflag = std::find_if(arguments.begin() + 1, arguments.end(), [&frame](const std::string& argument) {
        return frame.findingsoption != nullptr && argument == frame.findingsoption && !namesfile(argument);
    });
    const bool findings = findingsflag != arguments.end();
    if (findings) {
        // Taken out before the count below, so that the option cannot stand in for a required
        // argument.
        arguments.erase(findingsflag);
    } else {
        printbanner(frame);
    }
    // The size includes the program name: with 2 required, a name and one argument give 2 <= 2,
    // which is incomplete.
    if (arguments.size() <= frame.requiredarguments) {
        return {std::move(arguments), CommandLine::Start::incomplete, {}, findings};
    }
    const auto unknown = std::find_if(arguments.begin() + 1, arguments.end(), [](const std::string& argument) {
        return looksasoption(argument) && !namesfile(argument);
    });
    if (unknown != arguments.end()) {
        // Copied first, because `unknown` points into the list that the next line moves away.
        std::string option = *unknown;
        return {std::move(arguments), CommandLine::Start::unknownoption, std::move(option), findings};
    }
    return {std::move(arguments), CommandLine::Start::run, {}, findings};
}

int endatstart(const CommandLine& line, const ToolFrame& frame)
{
    if (line.start == CommandLine::Start::incomplete) {
        stopwithnotice(frame.toofewarguments);
    }
    if (line.start == CommandLine::Start::unknownoption) {
        const std::string program = typedname(frame.program);
        stopwitherror(textf(kUnknownOption, line.unknown.c_str(), program.c_str(), program.c_str()));
    }
    // Reached after the help or version, whose output may still have failed to be written.
    return finishrun();
}

std::string typedname(const char* program) { return std::string(program) + kProgramSuffix; }

void printnote(const std::string& note)
{
    // Standard output is buffered apart from standard error; without this flush the note could
    // appear ahead of text printed before it.
    std::fflush(stdout);
    std::fputs(note.c_str(), stderr);
    std::fflush(stderr);
}

void printloading(const char* what)
{
    std::fputs(what, stdout);
    for (int k = 0; k < kLoadingDots; ++k) {
        std::fputc('.', stdout);
        // Without a flush for each dot, they could all appear at once with the end of the line.
        std::fflush(stdout);
    }
    std::fputs(kLoadingDone, stdout);
}

void printcolourtable(const Palette& palette)
{
    for (std::size_t i = 0; i < palette.size(); ++i) {
        std::printf(kColourTableLine, static_cast<int>(i + 1), palette[i].red, palette[i].green, palette[i].blue);
    }
}

// The flush brings out errors of text still buffered, and ferror remembers a write that failed
// earlier in the run.
int finishrun() { return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE; }

void stopwitherror(const std::string& message, const std::string& note)
{
    std::fputs((kErrorStart + message).c_str(), stdout);
    if (!note.empty()) {
        printnote(note);
    }
    stopwithnotice(kTerminateLine);
}

void stopwithnotice(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    // pausekey flushes standard output before it waits, so the text is visible by then.
    pausekey();
    std::exit(EXIT_FAILURE);
}
