// Patches that other programs write: IPS with runs of one byte and a length
// to cut to, BPS with metadata and copies, which weaver's own patches never
// hold, and the ways a patch is damaged.
#include "formats/patches/patches.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

std::string little32(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// A number below 128, in one byte.
std::string one(unsigned number) { return std::string(1, static_cast<char>(0x80 | number)); }

// "BPS1", the numbers (each below 128 here: one byte), the actions, then
// the CRC32s.
std::string bps(const std::string& source, const std::string& target, const std::string& body)
{
    std::string patch = "BPS1" + one(static_cast<unsigned>(source.size())) + one(static_cast<unsigned>(target.size())) +
                        body + little32(crc32of(source)) + little32(crc32of(target));
    return patch + little32(crc32of(patch));
}

TEST(Patches, ForeignIpsRecordsApply)
{
    const std::string rom = "abcdefghij";
    const struct {
        const char* name;
        std::string patch;
        std::string target;
    } cases[] = {
        {"a run of one byte",
         "PATCH\0\0\2\0\0\0\4Z"
         "EOF"s,
         "abZZZZghij"},
        {"records out of order, overlapping",
         "PATCH\0\0\5\0\2XY\0\0\1\0\5VWXYZ"
         "EOF"s,
         "aVWXYZYhij"},
        {"past the end",
         "PATCH\0\0\12\0\2kl"
         "EOF"s,
         "abcdefghijkl"},
        {"a length to cut to",
         "PATCH\0\0\1\0\1B"
         "EOF\0\0\4"s,
         "aBcd"},
    };
    for (const auto& c : cases) {
        const Outcome<PatchFacts, PatchFileProblem> applied = applypatch(PatchKind::ips, c.patch, rom);
        EXPECT_EQ(applied.problem, PatchFileProblem::none) << c.name;
        EXPECT_EQ(applied.value.target, c.target) << c.name;
    }
}

TEST(Patches, ForeignBpsActionsApply)
{
    const std::string source = "abcdefgh";
    const std::string metadata = one(3) + "<x>"s;
    const struct {
        const char* name;
        std::string target;
        std::string actions;
    } cases[] = {
        // SourceRead 2, TargetRead 2, SourceCopy 4 from +4: "ab" "XY" "efgh".
        {"reads", "abXYefgh", one(1 << 2 | 0) + (one(1 << 2 | 1) + "XY"s) + one(3 << 2 | 2) + one(4 << 1)},
        // SourceCopy 3 from +5, then from 5 + 3 - 8 = 0: "fgh" "abc".
        {"copies back in the source", "fghabc", one(2 << 2 | 2) + one(5 << 1) + one(2 << 2 | 2) + one(8 << 1 | 1)},
        // TargetRead 1, TargetCopy 5 from 0, overlapping what it writes.
        {"a run copied from the target", "ZZZZZZ", (one(0 << 2 | 1) + "Z"s) + one(4 << 2 | 3) + one(0)},
    };
    for (const auto& c : cases) {
        const std::string patch = bps(source, c.target, metadata + c.actions);
        const Outcome<PatchFacts, PatchFileProblem> applied = applypatch(PatchKind::bps, patch, source);
        EXPECT_EQ(applied.problem, PatchFileProblem::none) << c.name;
        EXPECT_EQ(applied.value.target, c.target) << c.name;
    }
}

TEST(Patches, DamagedPatchesAreRefused)
{
    const std::string source = "abcdefgh";
    const std::string plain = one(0) + one(7 << 2 | 0);
    const struct {
        const char* name;
        PatchKind kind;
        std::string patch;
        PatchFileProblem problem;
    } cases[] = {
        {"IPS cut in a record", PatchKind::ips, "PATCH\0\0\1\0\4AB"s, PatchFileProblem::damaged},
        {"IPS without EOF", PatchKind::ips, "PATCH\0\0\1\0\1A"s, PatchFileProblem::damaged},
        {"IPS, a run of no bytes", PatchKind::ips,
         "PATCH\0\0\1\0\0\0\0A"
         "EOF"s,
         PatchFileProblem::damaged},
        {"IPS, bytes after EOF", PatchKind::ips,
         "PATCH"
         "EOF\0\0\1\0"s,
         PatchFileProblem::damaged},
        {"IPS, a record past the ROM", PatchKind::ips,
         "PATCH\0\0\13\0\1A"
         "EOF"s,
         PatchFileProblem::anotherrom},
        {"BPS of another source", PatchKind::bps, bps("abcdefgX", source, plain), PatchFileProblem::anotherrom},
        {"BPS, a source read past the source", PatchKind::bps, bps(source, source + "i", one(0) + one(8 << 2)),
         PatchFileProblem::damaged},
        {"BPS, a target copy of what is not written yet", PatchKind::bps,
         bps(source, "aaaaaaaa", one(0) + one(7 << 2 | 3) + one(0)), PatchFileProblem::damaged},
        {"BPS, a source copy before the source", PatchKind::bps,
         bps(source, source, one(0) + one(7 << 2 | 2) + one(1 << 1 | 1)), PatchFileProblem::damaged},
        {"BPS, its target of another CRC32", PatchKind::bps, bps(source, "abcdefgX", one(0) + one(7 << 2)),
         PatchFileProblem::damaged},
        {"BPS cut short", PatchKind::bps, "BPS1"s + one(8), PatchFileProblem::damaged},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applypatch(c.kind, c.patch, source).problem, c.problem) << c.name;
    }
}

} // namespace

// The CRC32 that BPS patches carry, as zlib and PNG compute it: the check
// value of the standard's catalogue, and the empty input.
TEST(Patches, TheCrcIsZlibs)
{
    EXPECT_EQ(crc32of("123456789"), 0xCBF43926U);
    EXPECT_EQ(crc32of(""), 0U);
    EXPECT_EQ(crc32of("\0\0\0\0"s), 0x2144DF1CU);
}
