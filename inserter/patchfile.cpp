/*
 * Keeps a clean ROM and its edited form in memory and saves the difference as a patch.
 * readpatchedrom fills a PatchedRom, applying a patch that already exists; editedbytes then shows
 * what stands at the offset, and writepatch puts the new bytes there and builds the patch anew.
 * The clean bytes must stay unchanged in between, as the patch is always made from them.
 */
#include "patchfile.h"

#include "texts.h"
#include "weavertexts.h"

#include <algorithm>

namespace {

// The ROM is argument 1 and the offset argument 2.
constexpr std::size_t kPatchArgument = 3;
// The largest ROM that weaver makes a patch of, and the largest patch file
// it reads: both are held in memory, the ROM twice.
constexpr std::size_t kLargestPatchedRom = std::size_t{128} << 20;
constexpr std::size_t kLargestPatch = std::size_t{256} << 20;

} // namespace

std::optional<PatchKind> patchasked(const std::vector<std::string>& arguments)
{
    if (arguments.size() <= kPatchArgument) {
        return std::nullopt;
    }
    const Outcome<PatchKind> kind = patchkindofname(arguments[kPatchArgument]);
    return kind.ok() ? std::optional<PatchKind>(kind.value) : std::nullopt;
}

// On a failure the value is still filled as far as the reading got, because patchedrommessage
// builds its text from it.
Outcome<PatchedRom, PatchedRomProblem> readpatchedrom(std::FILE* rom, const std::string& romname,
                                                      const std::string& name, PatchKind kind)
{
    Outcome<PatchedRom, PatchedRomProblem> read;
    PatchedRom& patched = read.value;
    patched.name = name;
    patched.kind = kind;
    patched.romname = romname;
    const bool positioned = seekto(rom, 0).ok();
    Outcome<std::string, FileProblem> clean = readrest(rom, kLargestPatchedRom);
    std::fclose(rom);
    // After a failed seek, whatever was read may not start at the ROM's first byte, so it counts
    // as unreadable.
    patched.romproblem = positioned ? clean.problem : FileProblem::unreadable;
    if (patched.romproblem != FileProblem::none) {
        read.problem = PatchedRomProblem::rom;
        return read;
    }
    patched.clean = std::move(clean.value);
    const Outcome<std::string, FileProblem> patch = readwholefile(name, kLargestPatch);
    // No patch yet is no error: the edits start from the clean ROM.
    if (patch.problem == FileProblem::missing) {
        patched.edited = patched.clean;
        return read;
    }
    patched.patchproblem = patch.problem;
    if (!patch.ok()) {
        read.problem = PatchedRomProblem::patch;
        return read;
    }
    patched.applied = applypatch(kind, patch.value, patched.clean);
    if (!patched.applied.ok()) {
        read.problem = PatchedRomProblem::refused;
        return read;
    }
    patched.edited = std::move(patched.applied.value.target);
    return read;
}

std::string patchedrommessage(const PatchedRom& patched, PatchedRomProblem problem)
{
    switch (problem) {
    case PatchedRomProblem::rom:
        return patched.romproblem == FileProblem::toolarge ? weaver::kRomTooLargeToPatch : kRomUnreadable;
    case PatchedRomProblem::patch:
        return filemessage(patched.name, patched.patchproblem, weaver::kPatchFolder, weaver::kPatchTooLarge);
    case PatchedRomProblem::refused:
    case PatchedRomProblem::none:
        break;
    }
    return patchmessage(patched.name, patched.romname, static_cast<std::int64_t>(patched.clean.size()),
                        crc32of(patched.clean), patched.applied);
}

std::string editedbytes(const PatchedRom& patched, std::int64_t offset, std::size_t length)
{
    const auto at = static_cast<std::size_t>(offset);
    // substr throws for a start past the end, hence the test. Near the end the result is shorter:
    // 10 bytes at offset 90 of 100.
    return at < patched.edited.size() ? patched.edited.substr(at, length) : std::string();
}

Outcome<Done, PatchWriteProblem> writepatch(PatchedRom& patched, std::int64_t offset, const std::string& bytes)
{
    const auto at = static_cast<std::size_t>(offset);
    std::string& edited = patched.edited;
    // For 32 bytes at 65636 of a 65536-byte ROM, it grows to 65668, the first 100 new bytes
    // staying zero.
    if (edited.size() < at + bytes.size()) {
        edited.resize(at + bytes.size(), '\0');
    }
    std::copy(bytes.begin(), bytes.end(), edited.begin() + static_cast<std::ptrdiff_t>(at));
    // Compares the whole edited ROM with the clean one, so earlier edits stay in the new patch.
    const Outcome<std::string, PatchFileProblem> patch = makepatch(patched.kind, patched.clean, edited);
    if (!patch.ok()) {
        return {PatchWriteProblem::toofar, {}};
    }
    return {replacefile(patched.name, patch.value).ok() ? PatchWriteProblem::none : PatchWriteProblem::unwritten, {}};
}
