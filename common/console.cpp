/*
 * Carries a run from its command line to its exit status, with everything printed to standard
 * output, errors included. startprogram classifies the run in the CommandLine it returns; a start
 * other than `run` goes to endatstart, while a completed run ends with finishrun. The two stop
 * functions end the process themselves.
 */
#include "console.h"

#include "platform.h"
#include "texts.h"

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

} // namespace

CommandLine startprogram(int argc, char** argv, const ToolFrame& frame)
{
    startconsole();
    std::vector<std::string> arguments = expandarguments(argc, argv);
    const std::string first = arguments.size() > 1 ? arguments[1] : "";
    if (first == "--help" || first == "-h") {
        for (const char* const* part = frame.helpparts; *part != nullptr; ++part) {
            std::fputs(*part, stdout);
        }
        return {std::move(arguments), CommandLine::Start::answered};
    }
    if (first == "--version") {
        std::printf(kVersionLines, frame.program, frame.title, kVersion, kProduct);
        if (frame.versionnote != nullptr) {
            std::fputs(frame.versionnote().c_str(), stdout);
        }
        return {std::move(arguments), CommandLine::Start::answered};
    }
    printbanner(frame);
    // The program name counts in the size, hence the greater-than: a tool that needs 2 arguments
    // is complete from size 3 on. The test has to come before the move below, which takes the
    // vector's contents.
    const bool complete = arguments.size() > frame.requiredarguments;
    return {std::move(arguments), complete ? CommandLine::Start::run : CommandLine::Start::incomplete};
}

int endatstart(const CommandLine& line, const ToolFrame& frame)
{
    if (line.start == CommandLine::Start::incomplete) {
        stopwithnotice(frame.toofewarguments);
    }
    return finishrun();
}

void printloading(const char* what)
{
    std::fputs(what, stdout);
    for (int k = 0; k < kLoadingDots; ++k) {
        std::fputc('.', stdout);
        // Without the flush, buffered output could hold the dots back and show them all at once.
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

// The flush forces out what is still buffered, and ferror catches a write that failed earlier in
// the run.
int finishrun() { return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE; }

void stopwitherror(const std::string& message) { stopwithnotice(kErrorStart + message + kTerminateLine); }

void stopwithnotice(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    pausekey();
    std::exit(EXIT_FAILURE);
}
