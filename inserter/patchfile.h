// The palette's change written as a patch of the ROM, which is left as it
// is: a new patch, or one more edit gathered into a patch made before for the
// same ROM.
#pragma once

#include "console/platform.h"
#include "formats/patches/patches.h"
#include "outcome.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

enum class PatchNameProblem {
    none,
    noending, // a third argument that ends neither .bps nor .ips
};

// The kind of patch that weaver's arguments ask for: none without a third
// argument, one ending .bps or .ips names the patch; any other is refused, as
// a mistyped patch name must not write the ROM.
Outcome<std::optional<PatchKind>, PatchNameProblem> patchasked(const std::vector<std::string>& arguments);

// The name of the patch file in weaver's arguments.
const std::string& patchname(const std::vector<std::string>& arguments);

struct PatchedRom {
    std::string name; // the patch file
    PatchKind kind = PatchKind::bps;
    std::string romname;
    std::string clean;  // the ROM file's bytes, a copier header included
    std::string edited; // the file as the patch makes it: the clean file where there is no patch yet
    // The bytes at the start of the file that the patch is not of: a copier
    // header (patchers and patch sites take the ROM without it), or 0.
    std::size_t header = 0;
    // The BPS metadata of the patch given, kept when it is written anew.
    std::string metadata;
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
// the patch `name` of the kind, when it exists, applied to it: to the ROM
// after its copier header, or where the patch was made for the whole file
// (its BPS checksum, or its IPS records that fit it better), to that.
Outcome<PatchedRom, PatchedRomProblem> readpatchedrom(std::FILE* rom, const std::string& romname,
                                                      const std::string& name, PatchKind kind);

// The message of a ROM or patch that readpatchedrom refused.
std::string patchedrommessage(const PatchedRom& patched, PatchedRomProblem problem);

// The bytes that the edited ROM holds from `offset` on, at most `length`.
std::string editedbytes(const PatchedRom& patched, std::int64_t offset, std::size_t length);

// Whether the patch leaves the ROM as it is.
bool patchdoesnothing(const PatchedRom& patched);

// Whether the ROM has a copier header and the patch is of the whole file all
// the same: the patch given to gather into was made so, or the palette lies
// in the header.
bool ofwholefile(const PatchedRom& patched);

enum class PatchWriteProblem {
    none,
    toofar,    // an IPS can't reach a change past 16 MiB
    unwritten, // the patch couldn't be written; it stays as it was
};

// Writes `bytes` at `offset` of the edited ROM, an offset at or past its end
// growing it with zero bytes, and replaces the patch file with the patch of
// the clean ROM that makes it.
Outcome<Done, PatchWriteProblem> writepatch(PatchedRom& patched, std::int64_t offset, const std::string& bytes);
