// Texts that more than one tool prints or writes.
#pragma once

#include "version.h"

inline constexpr char kMaker[] = "Quillmere";
inline constexpr char kAttribution[] = "(c) 2026 the Quillmere palette tools developers";
// tplnote() builds this text into both the English and the German half of the note, so an address
// of another length moves all that follows it, and with it the place where the 720-byte cut falls.
inline constexpr char kWebAddress[] = "www.quillmere.example";

// Begins with two line breaks, so it can follow a text that ends without one, such as
// kRomUnreadable.
inline constexpr char kTerminateLine[] = "\n\nProgram will terminate now . . .\n";

// Ends without a line break while kLoadingDone begins with one, so whatever is printed between the
// two continues the line "Loading file".
inline constexpr char kRomFound[] = "Path to file found.\nLoading file";
inline constexpr char kLoadingDone[] = "\nFile loading done.\n";
inline constexpr int kLoadingDots = 22;
inline constexpr char kReadingRawColours[] = "Reading raw-colors...\n";
inline constexpr char kWrittenSuccessfully[] = "...\n\nPalettefile written successfully^^\n\n";

inline constexpr char kOffsetConverted[] = "Offset-conversion done.\n";
inline constexpr char kOffsetMalformed[] =
    "ERROR. The offset is no number: give it in decimal digits (32256), or as a lower-case x, h or $\n"
    "and hexadecimal digits (x7E00, h7e00, $7E00).";
inline constexpr char kOffsetNegative[] = "ERROR. The offset lies before the start of the rom.";
// The limit is the largest signed 32-bit number, 2^31 - 1. kOffsetHelp quotes the same limit, so
// the two texts must change together.
inline constexpr char kOffsetTooLarge[] =
    "ERROR. The offset is too large: the largest offset is 2147483647 (x7FFFFFFF).";
inline constexpr char kRomUnreadable[] = "ERROR. The rom couldn't be read.";

// The parts of the tools' help that several share.
inline constexpr char kOffsetHelp[] =
    "OFFSET is decimal (32256), or hexadecimal after a lower-case x, h or $ (x7E00, h7e00,\n"
    "$7E00), from 0 to 2147483647.\n\n";
inline constexpr char kHelpEnd[] =
    "Exit status: 0 after a complete run, 1 after an error (which waits for a key first when\n"
    "standard input is a terminal).\n"
    "Options, as the first argument: -h, --help (this text), --version. A file named like an\n"
    "option is given as ./--help.\n";
