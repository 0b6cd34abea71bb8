// The readers of the colour memory in each emulator's savestates, and of the
// files wrapped around them, a file each (their layouts in
// formats/colourmemory.h). Each kind is told by its signature, its first
// bytes; readcolourmemory walks the signatures.
#pragma once

#include "colour/colour.h"
#include "formats/colourmemory.h"
#include "outcome.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace states {

using Read = Outcome<ColourMemory, MemoryProblem>;
using Unwrapped = Outcome<std::string, MemoryProblem>;

inline constexpr std::size_t kCgramWords = 256;
inline constexpr std::size_t kCgramBytes = 2 * kCgramWords;

// The readers of the states, each given the whole state, its signature first.
inline constexpr std::string_view kMssSignature = "MSS";
Read readmesen(const std::string& bytes);

inline constexpr std::string_view kS9xSignature = "#!s9xsnp:";
inline constexpr std::string_view kS9xOldSignature = "#!snes9x:";
Read readsnes9x(const std::string& bytes);

inline constexpr std::string_view kBstSignature = "BST1";
Read readbst(const std::string& bytes);

// higan's file of all the state manager's states, which is not read.
inline constexpr std::string_view kBsaSignature = "BSA1";
Read readbsa(const std::string& bytes);

inline constexpr std::string_view kBsnesPlusSignature = "BSTC";
Read readbsnesplus(const std::string& bytes);

inline constexpr std::string_view kZstSignature = "ZSNES Save State File V";
Read readzsnes(const std::string& bytes);

// A file of none of these kinds: a dump.
Read readdump(const std::string& bytes);

// The wrappings, each given the whole file and giving the file inside.
inline constexpr std::string_view kGzipSignature = "\x1F\x8B";
Unwrapped gunzipped(const std::string& bytes);

inline constexpr std::string_view kRzipSignature = "#RZIPv\x01#";
Unwrapped unrzipped(const std::string& bytes);

inline constexpr std::string_view kRastateSignature = "RASTATE\x01";
Unwrapped unrastated(const std::string& bytes);

// bsnes' own state file: the state run-length coded.
inline constexpr std::string_view kBstFileSignature{"\x00\x00\x22\x5A", 4};
Unwrapped unrunlength(const std::string& bytes);

// What the readers share: the length of the profile field of the bsnes
// family's headers, the longest name of a game that a state keeps.
inline constexpr std::size_t kProfileLength = 16;
inline constexpr std::size_t kLongestGameName = 1024;
Read refused(MemoryProblem problem, long long number = 0, std::string detail = {});
// A state of the kind `kind` ("bsnes-mercury or higan v094") that ends
// before its layout does: it has `bytes` of the `needed` (0: not known).
Read cutshort(const char* kind, std::size_t bytes, std::size_t needed = 0);
// The words cut into rows.
Read accepted(MemoryMaker maker, const std::vector<ColourWord>& words, std::string detail);
// Words low byte first, bit 15 cleared.
std::vector<ColourWord> littlewords(const std::string& bytes, std::size_t at, std::size_t count);
bool startswith(const std::string& bytes, std::string_view start);
// The text of a field padded with zero bytes, its printable characters only.
std::string fieldtext(const std::string& bytes, std::size_t at, std::size_t length);

} // namespace states
