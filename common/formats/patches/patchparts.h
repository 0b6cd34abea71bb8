// What the readers and makers of each kind of patch share, and each kind's
// reader and maker (ips.cpp, bps.cpp).
#pragma once

#include "formats/patches/patches.h"

#include <cstddef>
#include <string>
#include <utility>

namespace patches {

using Applied = Outcome<PatchFacts, PatchFileProblem>;

inline Applied refused(PatchFileProblem problem, PatchFacts facts = {}) { return {problem, std::move(facts)}; }

// The byte at `at` of the target, which grows with zero bytes to reach it.
void putbyte(std::string& target, std::size_t at, char byte);

Applied applyips(const std::string& patch, const std::string& rom);
Outcome<std::string, PatchFileProblem> makeips(const std::string& source, const std::string& target);

Applied applybps(const std::string& patch, const std::string& rom);
std::string makebps(const std::string& source, const std::string& target, const std::string& metadata);

} // namespace patches
