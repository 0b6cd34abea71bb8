// The palette's change written as a patch of the ROM, which is left as it
// is: a new patch, or one more edit gathered into a patch made before for the
// same ROM.
#pragma once

#include "outcome.h"
#include "patches.h"
#include "platform.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The kind of patch that weaver's arguments ask for: a third argument ending
// .bps or .ips names the patch; any other is a surplus argument, ignored.
std::optional<PatchKind> patchasked(const std::vector<std::string>& arguments);

struct PatchedRom {
    std::string name; // the patch file
    PatchKind kind = PatchKind::bps;
    std::string romname;
    std::string clean;  // the ROM's bytes
    std::string edited; // the ROM as the patch makes it: the clean ROM where there is no patch yet
    // Why the ROM or the patch could not be read, or why the patch was refused.
    FileProblem romproblem = FileProblem::none;
    FileProblem patchproblem = FileProblem::none;
    Outcome<PatchFacts, PatchFileProblem> applied;
};

enum class PatchedRomProblem {
    none,
    rom,     // the ROM couldn't be read whole
    patch,   // the patch couldn't be read
    refused, // the patch is of another ROM, of the other kind or damaged
};

// Reads the ROM `romname`, open for reading as `rom`, which it closes, and
// the patch `name` of the kind, when it exists, applied to it.
Outcome<PatchedRom, PatchedRomProblem> readpatchedrom(std::FILE* rom, const std::string& romname,
                                                      const std::string& name, PatchKind kind);

// The message of a ROM or patch that readpatchedrom refused.
std::string patchedrommessage(const PatchedRom& patched, PatchedRomProblem problem);

// The bytes that the edited ROM holds from `offset` on, at most `length`.
std::string editedbytes(const PatchedRom& patched, std::int64_t offset, std::size_t length);

enum class PatchWriteProblem {
    none,
    toofar,    // an IPS can't reach a change past 16 MiB
    unwritten, // the patch couldn't be written; it stays as it was
};

// Writes `bytes` at `offset` of the edited ROM, an offset at or past its end
// growing it with zero bytes, and replaces the patch file with the patch of
// the clean ROM that makes it.
Outcome<Done, PatchWriteProblem> writepatch(PatchedRom& patched, std::int64_t offset, const std::string& bytes);
