// The console frame that the tools share: the start of a run with its banner
// and argument test, the loading line, the colour table, and the two ways a
// run stops early.
#pragma once

#include "colour/palette.h"

#include <cstddef>
#include <string>
#include <vector>

// What sets a tool's frame apart: its name and its banner's title and rule,
// how many arguments it needs and the text shown when fewer are given, and
// the help that --help shows.
struct ToolFrame {
    const char* program;
    const char* title;
    int rulelength;
    std::size_t requiredarguments;
    const char* toofewarguments;
    // The parts of the help, in order, the last one nullptr.
    const char* const* helpparts;
    // More lines of --version, where the tool has them.
    std::string (*versionnote)() = nullptr;
    // An option of the tool's own that asks for its findings as data in
    // place of the console's text (kestrel's --json): taken out of the
    // arguments, and no banner shown.
    const char* findingsoption = nullptr;
};

struct CommandLine {
    enum class Start {
        run,
        // The first argument asked for the help or the version, which is shown.
        answered,
        // Fewer arguments than the tool needs.
        incomplete,
        // An argument that looks like an option the tool doesn't know and
        // names no file.
        unknownoption,
    };
    // Program name first, after wildcard expansion.
    std::vector<std::string> arguments;
    Start start;
    // Of unknownoption: that argument.
    std::string unknown;
    // The tool's findings option was given.
    bool findings = false;
};

// The start of every run: readies the console and expands the command
// line's wildcards. An argument --help or -h prints the help, one --version
// the program's name, product and version, where it names no file (a ROM
// named --help is given as ./--help); otherwise the banner is printed and
// the arguments are counted. An argument of "-" and a letter or of "--",
// without an extension, that names no file is an unknown option.
//
// An offset or a row never looks so: they start with a digit after a "-".
// The frame's findings option, where it names no file, is taken out first.
CommandLine startprogram(int argc, char** argv, const ToolFrame& frame);

// Ends a run that does not get past its start: with status 0 after the help
// or the version, through stopwithnotice with the frame's text when
// arguments are missing, through stopwitherror for an unknown option.
int endatstart(const CommandLine& line, const ToolFrame& frame);

// The program's name as it is typed on this system: kestrel, kestrel.exe on
// Windows.
std::string typedname(const char* program);

// `what` ("Path to file found.\nLoading file"), a row of dots shown one by
// one, and "\nFile loading done.\n". Nothing is read meanwhile.
void printloading(const char* what);

// The exit status of a run that has got to its end: 0, or 1 when standard
// output could not be written (a full disk, a closed pipe).
int finishrun();

// The colours as a table of 8-bit channels: "RGB #01:  248|0|248" for
// colour 0 up to "RGB #16:  ..." for colour 15.
void printcolourtable(const Palette& palette);

// A note that the tool adds to the steps of its run, on standard error, so
// that standard output stays as it always was: after what standard output
// holds so far.
void printnote(const std::string& note);

// Ends a run after an error: prints "ERROR. ", the message, a note (on
// standard error) and the terminate line, pauses for a key and ends the
// process with status 1.
[[noreturn]] void stopwitherror(const std::string& message, const std::string& note = {});
// Ends a run that cannot go on, with no error and terminate line: prints the
// text as it stands, pauses and ends with status 1.
[[noreturn]] void stopwithnotice(const std::string& text);
