#include "console.h"

#include "platform.h"
#include "texts.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

void printbanner(const ToolFrame& frame)
{
    std::printf("%s presents: %s %s %s\n", kMaker, frame.title, kVersion, kAttribution);
    std::printf("go to %s for the latest updates\n", kWebAddress);
    std::fputs(std::string(static_cast<std::size_t>(frame.rulelength), '-').c_str(), stdout);
    std::fputs("\n\n", stdout);
}

CommandLine startprogram(int argc, char** argv, const ToolFrame& frame)
{
    startconsole();
    std::vector<std::string> arguments = expandarguments(argc, argv);
    const std::string first = arguments.size() > 1 ? arguments[1] : "";
    if (first == "--help" || first == "-h") {
        for (const char* const* part = frame.help; *part != nullptr; ++part) {
            std::fputs(*part, stdout);
        }
        return {std::move(arguments), CommandLine::Start::answered};
    }
    if (first == "--version") {
        std::printf("%s (%s) %s\n%s\n", frame.program, frame.title, kVersion, kProduct);
        return {std::move(arguments), CommandLine::Start::answered};
    }
    printbanner(frame);
    const bool complete = arguments.size() > frame.arguments;
    return {std::move(arguments), complete ? CommandLine::Start::run : CommandLine::Start::incomplete};
}

int endatstart(const CommandLine& line, const ToolFrame& frame)
{
    if (line.start == CommandLine::Start::incomplete) {
        stopprogram(frame.usage);
    }
    return finishrun();
}

void printloading(const char* what)
{
    std::fputs(what, stdout);
    for (int k = 0; k < kLoadingDots; ++k) {
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
    std::fputs(kLoadingDone, stdout);
}

void printcolourtable(const Palette& palette)
{
    for (std::size_t i = 0; i < palette.size(); ++i) {
        std::printf("RGB #%02i:  %i|%i|%i\n", static_cast<int>(i + 1), palette[i].red, palette[i].green,
                    palette[i].blue);
    }
}

int finishrun() { return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE; }

void stopprogram(const std::string& text, const char* more)
{
    std::fputs(text.c_str(), stdout);
    if (more != nullptr) {
        std::fputs(more, stdout);
    }
    pausekey();
    std::exit(EXIT_FAILURE);
}

void quitprogram(const std::string& text) { stopprogram(text, kTerminateLine); }
