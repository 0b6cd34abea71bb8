// The console frame that the three tools share: banner, stop sequences,
// progress dots and the offset argument.
#pragma once

#include <cstdint>

// Prints "<maker> presents: <title> <version> <attribution>", the web address
// line, a rule of `rulelength` hyphens and an empty line.
void printbanner(const char* title, int rulelength);

// Prints the texts, pauses for a key and ends the process with status 1.
[[noreturn]] void stopprogram(const char* text, const char* more = nullptr);
// Prints the text and the terminate line, pauses and ends with status 1.
[[noreturn]] void quitprogram(const char* text);

// Prints `count` dots on the current line and shows them at once.
void ladebalken(int count);

// Prints the 8 bits of a byte as digits, bit 7 first.
void printbinary(int byte);

// Converts the offset argument: decimal, or hexadecimal after a lower-case x,
// h or $ (then "Offset-conversion done.\n" is printed). Text that is no number
// gives 0. The value is not limited to 32 bits; see checkoffset.
std::int64_t readoffset(const char* text);

// Returns the offset when it lies from 0 to 2147483647; otherwise ends the run
// through quitprogram.
std::int32_t checkoffset(std::int64_t offset);
