/*
 * Gathers a palette edit into a patch, with the ROM file only read. readpatchedrom loads the ROM,
 * applies the patch file if there is one, and keeps the clean and the edited image in a
 * PatchedRom. writepatch lays the new bytes over the edited image and makes the patch anew from
 * the two, so editedbytes must fetch the old bytes before it. Both functions may set header to 0,
 * so ofwholefile is settled after writepatch.
 */
#include "patchfile.h"

#include "console/texts.h"
#include "rom/snesaddress.h"
#include "weavertexts.h"

#include <algorithm>

namespace {

constexpr std::size_t kPatchArgument = 3;
// The largest patch file that weaver reads.
constexpr std::size_t kLargestPatch = std::size_t{256} << 20;

using Applied = Outcome<PatchFacts, PatchFileProblem>;

// Whether the patch was made for the whole file, copier header included,
// rather than for the ROM after it: a BPS tells by its checksum; an IPS that
// applies to both by its records, which fit the one it was made for.
bool madeforwholefile(const Applied& afterheader, const Applied& whole)
{
    // When both trials fail the answer is false, so the refusal reported is the one for the ROM
    // after its header.
    if (!whole.ok() || !afterheader.ok()) {
        return whole.ok();
    }
    // A tie goes to the ROM after the header: 0 loose ends for the whole file against 2 picks the
    // whole file, 1 against 1 does not.
    return whole.value.looseends < afterheader.value.looseends;
}

} // namespace

Outcome<std::optional<PatchKind>, PatchNameProblem> patchasked(const std::vector<std::string>& arguments)
{
    if (arguments.size() <= kPatchArgument) {
        return {PatchNameProblem::none, std::nullopt};
    }
    const Outcome<PatchKind> kind = patchkindofname(arguments[kPatchArgument]);
    if (!kind.ok()) {
        return {PatchNameProblem::noending, std::nullopt};
    }
    return {PatchNameProblem::none, kind.value};
}

// The index is not checked: arguments must hold a fourth element, as they do once patchasked has
// returned a kind or a problem.
const std::string& patchname(const std::vector<std::string>& arguments) { return arguments[kPatchArgument]; }

Outcome<PatchedRom, PatchedRomProblem> readpatchedrom(std::FILE* rom, const std::string& romname,
                                                      const std::string& name, PatchKind kind)
{
    Outcome<PatchedRom, PatchedRomProblem> read;
    PatchedRom& patched = read.value;
    patched.name = name;
    patched.kind = kind;
    patched.romname = romname;
    const bool positioned = seekto(rom, 0).ok();
    Outcome<std::string, FileProblem> clean = readrest(rom, static_cast<std::size_t>(kLargestPatchedRom));
    std::fclose(rom);
    // After a failed seek the bytes read may start in the middle of the file, so they count as
    // unreadable.
    patched.romproblem = positioned ? clean.problem : FileProblem::unreadable;
    if (patched.romproblem != FileProblem::none) {
        read.problem = PatchedRomProblem::rom;
        return read;
    }
    patched.clean = std::move(clean.value);
    patched.header = static_cast<std::size_t>(copierheader(static_cast<std::int64_t>(patched.clean.size())));
    const Outcome<std::string, FileProblem> patch = readwholefile(name, kLargestPatch);
    if (patch.problem == FileProblem::missing) {
        // No patch file yet is no error: the first edit starts from the clean image, with empty
        // metadata.
        patched.edited = patched.clean;
        return read;
    }
    patched.patchproblem = patch.problem;
    if (!patch.ok()) {
        read.problem = PatchedRomProblem::patch;
        return read;
    }
    patched.applied = applypatch(kind, patch.value, patched.clean.substr(patched.header));
    if (patched.header != 0) {
        const Applied whole = applypatch(kind, patch.value, patched.clean);
        if (madeforwholefile(patched.applied, whole)) {
            patched.applied = whole;
            patched.header = 0;
        }
    }
    if (!patched.applied.ok()) {
        read.problem = PatchedRomProblem::refused;
        return read;
    }
    // The header goes back in front so that offsets into edited stay offsets into the file: with a
    // header of 512 bytes, x1200 is byte x1000 of the target.
    patched.edited = patched.clean.substr(0, patched.header) + patched.applied.value.target;
    patched.metadata = patched.applied.value.metadata;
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
    // A refusal leaves header as it was, so this size and CRC32 describe the same bytes that the
    // reported trial was made on.
    const std::string rom = patched.clean.substr(patched.header);
    return patchmessage(patched.name, patched.romname, static_cast<std::int64_t>(rom.size()), crc32of(rom),
                        patched.applied);
}

std::string editedbytes(const PatchedRom& patched, std::int64_t offset, std::size_t length)
{
    const auto at = static_cast<std::size_t>(offset);
    // substr throws for a start past the end, hence the test; nearer the end it just returns fewer
    // bytes, 7 when 7 are left.
    return at < patched.edited.size() ? patched.edited.substr(at, length) : std::string();
}

bool patchdoesnothing(const PatchedRom& patched) { return patched.edited == patched.clean; }

bool ofwholefile(const PatchedRom& patched)
{
    return patched.header == 0 && copierheader(static_cast<std::int64_t>(patched.clean.size())) != 0;
}

Outcome<Done, PatchWriteProblem> writepatch(PatchedRom& patched, std::int64_t offset, const std::string& bytes)
{
    const auto at = static_cast<std::size_t>(offset);
    // A change inside the copier header is no change of the ROM after it.
    if (at < patched.header) {
        // Both images still hold the header bytes, so clearing the field is enough to compare them
        // whole. With a header of 512, offset x1F0 (496) comes here and x200 does not.
        patched.header = 0;
    }
    std::string& edited = patched.edited;
    if (edited.size() < at + bytes.size()) {
        edited.resize(at + bytes.size(), '\0');
    }
    std::copy(bytes.begin(), bytes.end(), edited.begin() + static_cast<std::ptrdiff_t>(at));
    const Outcome<std::string, PatchFileProblem> patch =
        makepatch(patched.kind, patched.clean.substr(patched.header), edited.substr(patched.header), patched.metadata);
    // By now edited holds the new bytes, but the patch file has not been touched.
    if (!patch.ok()) {
        return {PatchWriteProblem::toofar, {}};
    }
    return {replacefile(patched.name, patch.value).ok() ? PatchWriteProblem::none : PatchWriteProblem::unwritten, {}};
}
