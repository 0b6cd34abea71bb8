// ROM patches, as ROM hackers share an edit (a ROM is not theirs to give):
//
//   IPS  "PATCH", then records of a 3-byte offset and a 2-byte length
//        (big-endian) and that many bytes, or of length 0, a 2-byte count
//        and one byte repeated; "EOF" (the offset 0x454F46) ends them, maybe
//        followed by a 3-byte length to cut the file to. Offsets reach 16 MiB.
//   BPS  "BPS1", the source's size, the target's and the metadata's (each a
//        number of 7 bits a byte, the last byte's top bit set, each byte
//        after the first adding one more of its weight), the metadata, then
//        actions of a number: its low 2 bits the kind, the rest the length
//        less one. SourceRead copies the source at the same place,
//        TargetRead takes bytes that follow, SourceCopy and TargetCopy copy
//        from a place a signed number away from the last (its low bit the
//        sign) in the source or in the target written so far. Then the
//        CRC32 of the source, of the target and of the patch before it
//        (4 bytes each, low byte first).
#pragma once

#include "formats/patches/crc32.h"
#include "outcome.h"

#include <cstdint>
#include <string>

enum class PatchKind {
    ips,
    bps,
};

// The kind of a patch file's name: .ips or .bps in any letter case; a
// failure for any other.
Outcome<PatchKind> patchkindofname(const std::string& name);

enum class PatchFileProblem {
    none,
    notips,     // no "PATCH" first
    notbps,     // no "BPS1" first
    damaged,    // malformed, cut short, or its own CRC32 wrong
    anotherrom, // made for another ROM: a BPS's source, an IPS's records past the ROM's end
    toofar,     // a change past 16 MiB, where an IPS record cannot start
    toolarge,   // a BPS whose target is larger than kLargestPatchedRom
};

// The largest ROM that a patch is made of or may make: both the ROM and what
// the patch makes of it are held in memory.
inline constexpr std::int64_t kLargestPatchedRom = std::int64_t{128} << 20;

// What a patch was found to hold, or why it was refused: of a BPS, its
// source's size and CRC32, the size of its target and its metadata (kept when
// the patch is written anew); of an IPS, the offset of a record past the ROM,
// and how many of its records start or end on a byte that they leave as the
// ROM has it. Patch makers write runs of changed bytes, so that of two ROMs
// an IPS applies to, the one it was made for is the one with fewer such
// loose ends: an IPS carries no checksum to tell.
struct PatchFacts {
    std::string target; // the ROM the patch makes
    std::int64_t size = 0;
    std::uint32_t crc = 0;
    std::int64_t targetsize = 0;
    std::string metadata;
    std::int64_t offset = 0;
    std::size_t looseends = 0;
};

// The ROM that the patch `patch` makes of `rom`, where the patch is one of
// the kind made for that ROM. A BPS whose target is larger than
// kLargestPatchedRom, or whose action would run past its target, is refused
// when that is read, before its bytes are made.
Outcome<PatchFacts, PatchFileProblem> applypatch(PatchKind kind, const std::string& patch, const std::string& rom);

// The patch of the kind that makes `target` of `source`: IPS records for
// the runs of bytes that differ; BPS of SourceRead and TargetRead actions,
// with `metadata` (BPS only). A target no shorter than its source. IPS fails
// with `toofar` for a change past 16 MiB.
Outcome<std::string, PatchFileProblem> makepatch(PatchKind kind, const std::string& source, const std::string& target,
                                                 const std::string& metadata = {});

// The message of a patch file `name` that was refused, for the ROM `romname`
// of `romsize` bytes and CRC32 `romcrc`.
std::string patchmessage(const std::string& name, const std::string& romname, std::int64_t romsize,
                         std::uint32_t romcrc, const Outcome<PatchFacts, PatchFileProblem>& read);
