// The console frame that the three tools share: banner, stop sequences,
// progress dots and the offset argument.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What sets a tool's frame apart: its banner's title and rule, and how many
// arguments it needs, with the usage text shown when fewer are given.
struct ToolFrame {
    const char* title;
    int rulelength;
    std::size_t arguments;
    const char* usage;
};

// Prints "<maker> presents: <title> <version> <attribution>", the web address
// line, a rule of `rulelength` hyphens and an empty line.
void printbanner(const char* title, int rulelength);

// The start of every run: expands the command line's wildcards, prints the
// banner, and ends the run through stopprogram with the usage text when too
// few arguments are given. Returns the arguments, program name first.
std::vector<std::string> startprogram(int argc, char** argv, const ToolFrame& frame);

// Prints the texts, pauses for a key and ends the process with status 1.
[[noreturn]] void stopprogram(const char* text, const char* more = nullptr);
// Prints the text and the terminate line, pauses and ends with status 1.
[[noreturn]] void quitprogram(const char* text);

// Prints `count` dots on the current line and shows them at once.
void ladebalken(int count);

// Reads one byte; past the end of the file it reads as 0xFF. A read that
// fails with an error ends the run with `failure` through quitprogram.
std::uint8_t readbyte(std::FILE* file, const char* failure);

// Prints the 8 bits of a byte as digits, bit 7 first.
void printbinary(int byte);

// Converts the offset argument: decimal, or hexadecimal after a lower-case x,
// h or $ (then "Offset-conversion done.\n" is printed). Text that is no number
// gives 0. The value is not limited to 32 bits; see checkoffset.
std::int64_t readoffset(const char* text);

// Returns the offset when it lies from 0 to 2147483647; otherwise ends the run
// through quitprogram.
std::int32_t checkoffset(std::int64_t offset);
