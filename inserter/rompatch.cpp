/*
 * Merges the palette with the words already in the ROM and writes the result in place, undoing a
 * write that fails. readpatchsite must come first: its old bytes feed wordsafter and wordchanges,
 * and with the old length they are what restore puts back. patchrom closes the stream whether or
 * not it succeeds, so the site's stream is finished after it.
 */
#include "rompatch.h"

#include "console/platform.h"

#include <algorithm>

namespace {

// Puts back what a failed write may have changed: the bytes that stood at
// the offset and the file's length; a failure when any step of it fails.
Outcome<Done> restore(const PatchSite& site)
{
    const Outcome<std::FILE*, FileProblem> opened = openfile(site.name.c_str(), "r+b");
    if (!opened.ok()) {
        return doneif(false);
    }
    std::FILE* rom = opened.value;
    const bool written =
        seekto(rom, site.offset).ok() && std::fwrite(site.old.data(), 1, site.old.size(), rom) == site.old.size();
    // Cuts off what the write added: for a ROM of 100 bytes written at 90, old holds 10 bytes and
    // the file goes back to 100. It runs even if the bytes could not be written.
    const bool resized = resizefile(rom, site.size.value).ok();
    // closefile stands first so that && cannot skip it after an earlier failure.
    return doneif(closefile(rom).ok() && written && resized);
}

} // namespace

PaletteWords wordsafter(const PaletteWords& palette, const std::string& old)
{
    PaletteWords words = palette;
    // A word needs both its bytes: 7 old bytes give 3 stored words, and the fourth stays the
    // palette's.
    for (std::size_t i = 0; i < kColours && 2 * i + 1 < old.size(); ++i) {
        const ColourWord stored =
            ColourWord::frombytes(static_cast<std::uint8_t>(old[2 * i]), static_cast<std::uint8_t>(old[2 * i + 1]));
        // A stored x83E0 under a palette colour of x001F becomes x801F.
        words[i] =
            samecolour(stored, palette[i])
                ? stored
                : ColourWord{static_cast<std::uint16_t>(palette[i].colour().value | (stored.value & ~kColourBits))};
    }
    return words;
}

std::vector<WordChange> wordchanges(std::int64_t offset, const std::string& old, const PaletteWords& written)
{
    std::vector<WordChange> changes;
    for (std::size_t i = 0; i < kColours; ++i) {
        WordChange change{offset + static_cast<std::int64_t>(2 * i), std::nullopt, written[i]};
        if (2 * i + 1 < old.size()) {
            change.old = ColourWord::frombytes(static_cast<std::uint8_t>(old[2 * i]),
                                               static_cast<std::uint8_t>(old[2 * i + 1]));
        }
        // Words come in rising offset order, so those without an old value end the list;
        // notechanges counts them back from its end.
        if (!change.old || change.old->value != written[i].value) {
            changes.push_back(change);
        }
    }
    return changes;
}

Outcome<PatchSite> readpatchsite(std::FILE* rom, const std::string& name, std::int64_t offset, std::size_t length)
{
    const Outcome<std::int64_t> size = filesize(rom);
    const std::int64_t held = size.ok() ? size.value - offset : static_cast<std::int64_t>(length);
    PatchSite site{rom, name, offset, size, {}};
    // With 100 bytes in the ROM and a length of 32, offset 90 reads 10 bytes and offset 120 reads
    // none, which is no failure. An unknown size tries the full length.
    site.old.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(held, 0, static_cast<std::int64_t>(length))));
    if (!seekto(rom, offset).ok() || std::fread(site.old.data(), 1, site.old.size(), rom) != site.old.size()) {
        return {Unexplained::failed, {}};
    }
    return {Unexplained::none, site};
}

Outcome<Done, PatchProblem> patchrom(const PatchSite& site, const std::string& bytes)
{
    if (!site.size.ok()) {
        std::fclose(site.rom);
        return {PatchProblem::unwritten, {}};
    }
    // A stream in update mode is positioned between a read and a write.
    const bool written =
        seekto(site.rom, site.offset).ok() && std::fwrite(bytes.data(), 1, bytes.size(), site.rom) == bytes.size();
    // Buffered bytes may fail to reach the file until the close, so its result counts too; it also
    // has to come before restore opens the file again.
    if (closefile(site.rom).ok() && written) {
        return {PatchProblem::none, {}};
    }
    return {restore(site).ok() ? PatchProblem::unwritten : PatchProblem::damaged, {}};
}
