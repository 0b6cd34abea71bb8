// Texts that the tests of several tools expect, as the user sees them.
#pragma once

#include <string>

inline std::string banner(const std::string& title, int rulelength)
{
    return "Quillmere presents: " + title + " 1.0 (c) 2026 the Quillmere palette tools developers\n" +
           "go to www.quillmere.example for the latest updates\n" +
           std::string(static_cast<std::size_t>(rulelength), '-') + "\n\n";
}

inline const std::string kTerminate = "\n\nProgram will terminate now . . .\n";
inline const std::string kRomLoaded = "Path to file found.\nLoading file......................\nFile loading done.\n";
inline const std::string kHexOffset = "Offset-conversion done.\n";
inline const std::string kDone = "...\n\nPalettefile written successfully^^\n\n";
inline const std::string kOffsetNegative = "ERROR. The offset lies before the start of the rom.";
inline const std::string kOffsetTooLarge =
    "ERROR. The offset is too large: the largest offset is 2147483647 (x7FFFFFFF).";
