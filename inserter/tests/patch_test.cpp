// weaver writing its change as a BPS or IPS patch, end to end: each patch is
// applied by the reader below, written from the formats' descriptions alone,
// and must give the ROM that `weaver ROM OFFSET` makes of a copy.
#include "expected.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Has to match the name and number in kFrame of inserter/main.cpp.
const std::string kBanner = banner("Tintsetter", 62);

// --- the reader

std::uint32_t crc32(const Bytes& bytes, std::size_t length)
{
    // Starts from all ones and is inverted at the end, so no bytes at all give 0. The length lets
    // a caller check just the front of a patch, without its own checksum.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t k = 0; k < length; ++k) {
        crc ^= bytes[k];
        for (int bit = 0; bit < 8; ++bit) {
            // In unsigned arithmetic 0 - 1 is all ones and 0 - 0 is zero, so the polynomial is
            // mixed in only when the lowest bit is set, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

std::uint32_t crc32(const Bytes& bytes) { return crc32(bytes, bytes.size()); }

// IPS: "PATCH"; records of a 3-byte offset and 2-byte length, big-endian,
// then the bytes, or of length 0, a 2-byte count and the byte repeated;
// "EOF". Nothing when the patch is malformed.
std::optional<Bytes> applyips(const Bytes& patch, Bytes rom)
{
    // The shortest patch is 8 bytes: the five of "PATCH" and the three of "EOF".
    if (patch.size() < 8 || std::string(patch.begin(), patch.begin() + 5) != "PATCH") {
        return std::nullopt;
    }
    // Reads a big-endian number without moving `at`. The checked access throws on a record that is
    // cut short instead of reading beyond the patch.
    const auto big = [&patch](std::size_t at, int width) {
        std::uint32_t value = 0;
        for (int k = 0; k < width; ++k) {
            value = value << 8 | patch.at(at + static_cast<std::size_t>(k));
        }
        return value;
    };
    std::size_t at = 5;
    // 0x454F46 is "EOF" in ASCII. A record for that very offset would end the loop too early and
    // then fail the size check below, so a writer has to start such a record elsewhere; one of the
    // cases below puts an edit right there.
    while (big(at, 3) != 0x454F46) {
        const std::size_t offset = big(at, 3);
        std::size_t length = big(at + 3, 2);
        at += 5;
        // For example, 00 00 10, 00 00, 00 20, 7F puts 32 bytes of 0x7F at offset 16.
        const bool run = length == 0;
        if (run) {
            length = big(at, 2);
            at += 2;
        }
        // A record past the end grows the ROM with zero bytes. `rom` was passed by value, so the
        // caller's bytes stay as they were.
        if (rom.size() < offset + length) {
            rom.resize(offset + length, 0x00);
        }
        for (std::size_t k = 0; k < length; ++k) {
            rom[offset + k] = patch.at(run ? at : at + k);
        }
        // A run has a single data byte however long it is; a plain record has as many as its
        // length.
        at += run ? 1 : length;
    }
    // The end mark has to be the last three bytes, so a patch with anything behind it is refused.
    if (at + 3 != patch.size()) {
        return std::nullopt;
    }
    return rom;
}

// BPS: "BPS1", the source's, target's and metadata's sizes, the metadata,
// the actions, and the CRC32s of source, target and the patch before its
// own, each checked. A number: 7 bits a byte, low first, the top bit set on
// the last; each byte after the first adds one more of its weight.
std::optional<Bytes> applybps(const Bytes& patch, const Bytes& source)
{
    // The shortest patch is 19 bytes: the signature's 4, three numbers of one byte each and 12
    // bytes of checksums.
    if (patch.size() < 19 || std::string(patch.begin(), patch.begin() + 4) != "BPS1") {
        return std::nullopt;
    }
    // The actions stop here. The checksum of the source stands at `end`, that of the target at
    // `end + 4` and the patch's own at `end + 8`.
    const std::size_t end = patch.size() - 12;
    // The top byte is made unsigned before it is shifted, as a byte of 0x80 or more shifted by 24
    // doesn't fit a signed int.
    const auto little32 = [&patch](std::size_t at) {
        return static_cast<std::uint32_t>(patch[at] | patch[at + 1] << 8 | patch[at + 2] << 16) |
               static_cast<std::uint32_t>(patch[at + 3]) << 24;
    };
    // Both checksums are compared before any number is read, so a damaged patch or a wrong source
    // is turned away before its actions are followed.
    if (little32(end) != crc32(source) || little32(end + 8) != crc32(patch, end + 8)) {
        return std::nullopt;
    }
    std::size_t at = 4;
    // Reads one number and moves `at` past it, so the order of the calls is the order of the
    // fields.
    const auto number = [&]() {
        std::uint64_t data = 0, shift = 1;
        for (;;) {
            const std::uint8_t byte = patch.at(at++);
            data += (byte & 0x7F) * shift;
            if (byte & 0x80) {
                return data;
            }
            shift <<= 7;
            // This extra weight gives each value a single spelling: 0x80 is 0 and 0xFF is 127,
            // while 128 is the two bytes 0x00 0x80, its 128 coming from this line alone.
            data += shift;
        }
    };
    if (number() != source.size()) {
        return std::nullopt;
    }
    const std::uint64_t targetsize = number();
    // The right side of += is evaluated first, so `at` has already passed the length itself when
    // the metadata's bytes are added.
    at += number();
    Bytes target;
    // Two separate positions, one for copies from the source and one for copies from the target.
    // They live outside the loop because each distance counts from where the last copy of the same
    // kind ended.
    std::int64_t sourcefrom = 0, targetfrom = 0;
    while (at < end) {
        const std::uint64_t action = number();
        // The low two bits are the kind of action and the rest is the length less one: 125 is kind
        // 1 with 125 / 4 + 1 = 32 bytes.
        const std::uint64_t length = (action >> 2) + 1;
        for (std::uint64_t k = 0; k < length; ++k) {
            switch (action & 3) {
            case 0:
                // Takes the source's byte at the place being written; the target grows by one each
                // turn, so its size is that place.
                target.push_back(source.at(target.size()));
                break;
            case 1:
                target.push_back(patch.at(at++));
                break;
            // Kinds 2 and 3 copy nothing yet, as their distance has still to be read from the
            // patch.
            default:
                break;
            }
        }
        if ((action & 3) >= 2) {
            const std::uint64_t distance = number();
            // A reference, so that the move and the copying below advance the position that the
            // next action of this kind starts from.
            std::int64_t& from = (action & 3) == 2 ? sourcefrom : targetfrom;
            // The lowest bit is the sign and the rest the distance: 4 moves forward by 2, and 5
            // back by 2.
            from += (distance & 1 ? -1 : 1) * static_cast<std::int64_t>(distance >> 1);
            // Goes byte by byte because a copy from the target may reach bytes that this same copy
            // has just written. Starting one byte behind the end, it repeats that byte for the
            // whole length.
            for (std::uint64_t k = 0; k < length; ++k, ++from) {
                target.push_back((action & 3) == 2 ? source.at(static_cast<std::size_t>(from))
                                                   : target.at(static_cast<std::size_t>(from)));
            }
        }
    }
    // The size read at the start can be tested only now that the actions have run; the checksum
    // then proves the content.
    if (target.size() != targetsize || little32(end + 4) != crc32(target)) {
        return std::nullopt;
    }
    return target;
}

// Needs a name of at least four characters. The ending is compared in lower case, and any name
// that doesn't end in ".ips" is read as BPS, so a test that uses another case picks its reader
// itself.
std::optional<Bytes> applied(const std::string& name, const Bytes& patch, const Bytes& rom)
{
    return name.substr(name.size() - 4) == ".ips" ? applyips(patch, rom) : applybps(patch, rom);
}

// --- the runs

// weaver's lines of the colours of palette.tpl, reduced to 5 bits.
std::string colourlines(const Palette& palette)
{
    // An 8-bit channel loses its low three bits: 255 and 248 both print as 31.
    std::string lines;
    for (const Rgb& colour : palette) {
        lines += std::to_string(colour.red >> 3) + "|" + std::to_string(colour.green >> 3) + "|" +
                 std::to_string(colour.blue >> 3) + "\n";
    }
    return lines;
}

struct Edit {
    std::size_t offset;
    std::uint32_t seed; // of the palette written
};

// Runs weaver in the scratch directory and compares a patched ROM with a copy of it that was
// edited in place.
class Patch : public ToolTest {
protected:
    RunResult weaver(const std::vector<std::string>& arguments, const RunOptions& options = {}) const
    {
        return run(WEAVER_PATH, arguments, options);
    }

    // The same seed gives the same palette, so a test can call randompalette again for the colours
    // it expects.
    void writepalette(std::uint32_t seed) const
    {
        const Palette palette = randompalette(seed);
        write("palette.tpl", tplbytes({palette.begin(), palette.end()}));
    }

    // Runs the edits into the patch `name` of rom.smc, each run's output
    // that of weaver on a copy with the patch named in place of the last
    // line; the copy, edited in place, is returned.
    Bytes makeedits(const Bytes& rom, const std::vector<Edit>& edits, const std::string& name) const
    {
        write("rom.smc", rom);
        write("copy.smc", rom);
        // Both runs of a turn read the same palette.tpl. The copy carries all edits so far, while
        // rom.smc never changes, so the second and later turns pass only if weaver takes the
        // earlier edits from the patch.
        for (const Edit& edit : edits) {
            writepalette(edit.seed);
            const std::string offset = "x" + upperhex(edit.offset);
            const RunResult inplace = weaver({"copy.smc", offset});
            EXPECT_EQ(inplace.status, 0) << inplace.output;
            const RunResult patched = weaver({"rom.smc", offset, name});
            EXPECT_EQ(patched.status, 0) << patched.output;
            // Takes the closing text off the in-place output. What is left includes the printed
            // words, which must therefore show the state after the earlier edits and not that of
            // the clean ROM.
            const std::string common = inplace.output.substr(0, inplace.output.size() - kDone.size());
            EXPECT_EQ(patched.output, common + "...\n\nPatch written successfully^^\n" + name +
                                          " makes the change to rom.smc, which is left as it was.\n\n");
            EXPECT_EQ(read("rom.smc"), rom) << "the ROM is left as it was";
        }
        // The exact set of files also shows that no temporary file is left behind.
        EXPECT_EQ(files(), (std::set<std::string>{"copy.smc", "palette.tpl", "rom.smc", name}));
        return read("copy.smc");
    }
};

struct EditsCase {
    const char* name;
    std::size_t romsize;
    std::vector<Edit> edits;
};

// The overlapping edits share the 16 bytes from 0x1010 on. The one at the end has 7 bytes of the
// ROM under it and makes the file 25 bytes longer. The last case changes everything from 0x100 up
// to 0x20120, 131104 bytes, where an IPS record holds at most 65535, so one record can't carry it.
const EditsCase kEditsCases[] = {
    {"OneEdit", 0x10000, {{0x1234, 1}}},
    {"ThreeEditsTwoOverlapping", 0x10000, {{0x1000, 2}, {0x8001, 3}, {0x1010, 4}}},
    {"TheSamePlaceTwice", 0x10000, {{0x2000, 5}, {0x2000, 6}}},
    {"AtTheEnd", 0x10000, {{0x10000 - 7, 7}}},
    {"PastTheEnd", 0x10000, {{0x10000 + 100, 8}, {0x10000 + 120, 9}}},
    // Past 16 MiB the edit needs BPS; the IPS case below refuses it.
    {"AtTheOffsetThatReadsAsEof", 0x460000, {{0x454F46, 10}}},
    // The gaps read as zero bytes that the ROM did not have: changes longer
    // than an IPS record.
    {"FarPastTheEnd", 0x100, {{0x100, 12}, {0x10100, 13}, {0x20100, 14}}},
};

// GoogleTest finds this by its name and prints the case with it in messages, instead of the raw
// bytes of the struct.
void PrintTo(const EditsCase& c, std::ostream* out) { *out << c.name; }

// The parameter pairs a case with a patch name, and the ending of that name selects the format.
class Edits : public Patch, public ::testing::WithParamInterface<std::tuple<EditsCase, const char*>> {};

TEST_P(Edits, ThePatchMakesWhatWeaverMakesInPlace)
{
    const auto& [c, name] = GetParam();
    Bytes rom = randomrom(c.romsize, 21);
    for (const Edit& edit : c.edits) {
        // The first byte of each palette changes, so that a change starts at its offset.
        if (edit.offset < rom.size()) {
            // The complement differs from the low byte that the palette puts there, so this byte
            // is sure to change. Without it a chance match could move the start of the change away
            // from 0x454F46, and that case would prove nothing.
            rom[edit.offset] = static_cast<std::uint8_t>(~snesword(randompalette(edit.seed)[0]));
        }
    }
    const Bytes expected = makeedits(rom, c.edits, name);
    // The patch is applied to the clean ROM by the reader above, so weaver's own reading of
    // patches can't hide a mistake in its writing.
    const std::optional<Bytes> result = applied(name, read(name), rom);
    ASSERT_TRUE(result.has_value()) << "the patch reads as its format";
    EXPECT_EQ(*result, expected);
}

// Seven cases with two names each make 14 tests.
INSTANTIATE_TEST_SUITE_P(
    Patches, Edits, ::testing::Combine(::testing::ValuesIn(kEditsCases), ::testing::Values("edit.bps", "edit.ips")),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the file name with its dot
        // can't be used: the result is OneEditBps, for example.
        return std::string(std::get<0>(info.param).name) +
               (std::string(std::get<1>(info.param)).find("bps") != std::string::npos ? "Bps" : "Ips");
    });

TEST_F(Patch, TheKindGoesByTheNamesEndingInAnyCase)
{
    const Bytes rom = randomrom(0x8000, 3);
    const Bytes expected = makeedits(rom, {{0x300, 3}}, "Edit.BPS");
    EXPECT_EQ(applybps(read("Edit.BPS"), rom), expected);
    // Any other third argument is a mistyped patch name: nothing is written.
    writepalette(4);
    ASSERT_EQ(weaver({"rom.smc", "x300", "notes.txt"}).status, 1);
    EXPECT_EQ(read("rom.smc"), rom);
    EXPECT_FALSE(exists("notes.txt"));
}

TEST_F(Patch, AReadOnlyRomIsReadAtAnSnesAddress)
{
    const Bytes rom = headedrom(0x8000, 0x7FB0, 0x20, false); // LoROM
    write("rom.smc", rom);
    makereadonly("rom.smc");
    writepalette(5);
    // In a LoROM image bank $00 shows the file from address $8000 on, so $00:8100 is offset 0x100.
    // With a patch named, the ROM is opened for reading only, and its being read-only is no
    // hindrance.
    const RunResult result = weaver({"rom.smc", "$00:8100", "edit.bps"}, permissionsholding());
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(applybps(read("edit.bps"), rom), weaved(rom, 0x100, randompalette(5)));
}

TEST_F(Patch, IpsCannotReachPast16MiB)
{
    const Bytes rom = randomrom(0x1000, 6);
    // An earlier edit in the patch, which stays as it was.
    makeedits(rom, {{0x10, 6}}, "edit.ips");
    const Bytes before = read("edit.ips");
    writepalette(7);
    // 0x1000000 is 16777216, the first offset that the three bytes of an IPS record can't express.
    const RunResult result = weaver({"rom.smc", "x1000000", "edit.ips"});
    const std::string refused = "ERROR. An IPS patch can't hold this change: it reaches no byte past 16 MiB "
                                "(x1000000), and the palette at x1000000 changes bytes past that. Make a BPS "
                                "patch instead." +
                                kTerminate + kPauseText;
    EXPECT_EQ(result.status, 1);
    // Has to hold before the next line, where the subtraction would otherwise wrap around to a
    // huge start.
    ASSERT_GE(result.output.size(), refused.size());
    // Only the tail is compared, because the words are printed before the patch is refused.
    EXPECT_EQ(result.output.substr(result.output.size() - refused.size()), refused);
    EXPECT_EQ(read("edit.ips"), before);
    EXPECT_EQ(read("rom.smc"), rom);
}

TEST_F(Patch, APatchThatIsNotOfThisRomIsRefusedAndKept)
{
    const Bytes rom = randomrom(0x8000, 8);
    const Bytes other = randomrom(0x9000, 9);
    // Makes a real patch with weaver, keeps its bytes and deletes the file. Without the deletion a
    // second call with the same name would add to the first patch.
    const auto patchof = [&](const Bytes& source, std::size_t offset, const std::string& name) {
        write("other.smc", source);
        writepalette(10);
        EXPECT_EQ(weaver({"other.smc", std::to_string(offset), name}).status, 0);
        const Bytes patch = read(name);
        std::filesystem::remove(path(name));
        return patch;
    };
    const Bytes otherbps = patchof(other, 0x100, "other.bps");
    // 0x8800 is 34816: inside the other ROM of 36864 bytes but past the 32768 of rom.smc. An IPS
    // holds no checksum of its ROM, so such a record is what gives the mismatch away.
    const Bytes farips = patchof(other, 0x8800, "far.ips");
    const Bytes goodbps = patchof(rom, 0x100, "good.bps");
    const Bytes goodips = patchof(rom, 0x100, "good.ips");
    Bytes flipped = goodbps;
    // The four bytes of the signature stay whole, so the file is still taken for a BPS and fails
    // as a damaged one.
    flipped[8] ^= 0x01;
    char crcs[100];
    std::snprintf(crcs, sizeof crcs, "36864 bytes of CRC32 %08X, and rom.smc is 32768 bytes of CRC32 %08X.",
                  crc32(other), crc32(rom));
    // The patches cut short lose one byte of the last checksum or the whole end mark. The swapped
    // ones show that the content has to match the kind that the name asks for, and the empty file
    // that existing without content is not the same as missing.
    const struct {
        const char* name;
        Bytes patch;
        std::string error;
    } cases[] = {
        {"edit.bps", otherbps, std::string("edit.bps was made for another rom: it applies to ") + crcs},
        {"edit.ips", farips,
         "edit.ips was made for another rom: its record at x8800 lies past the end of rom.smc "
         "(32768 bytes)."},
        {"edit.bps", flipped, "edit.bps is damaged: its checksum or its actions are wrong, or it is cut short."},
        {"edit.bps", Bytes(goodbps.begin(), goodbps.end() - 1),
         "edit.bps is damaged: its checksum or its actions are wrong, or it is cut short."},
        {"edit.ips", Bytes(goodips.begin(), goodips.end() - 3),
         "edit.ips is damaged: its records are cut short or run on past its end."},
        {"edit.ips", goodbps, "edit.ips is no IPS patch: it doesn't start with \"PATCH\"."},
        {"edit.bps", goodips, "edit.bps is no BPS patch: it doesn't start with \"BPS1\"."},
        {"edit.bps", Bytes(), "edit.bps is no BPS patch: it doesn't start with \"BPS1\"."},
    };
    for (const auto& c : cases) {
        write("rom.smc", rom);
        write(c.name, c.patch);
        writepalette(11);
        const RunResult result = weaver({"rom.smc", "x200", c.name});
        // No colour words stand between the offset's note and the error: the patch is refused
        // before any are printed.
        EXPECT_EQ(result.output, kBanner + kTplLoaded + colourlines(randompalette(11)) + kRomLoaded + kHexOffset +
                                     "ERROR. " + c.error + kTerminate + kPauseText)
            << c.error;
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(read(c.name), c.patch) << c.error;
        EXPECT_EQ(read("rom.smc"), rom);
        // Several cases share a name, so the file is removed before the next one is written.
        std::filesystem::remove(path(c.name));
    }
}

TEST_F(Patch, APatchThatCannotBeWrittenOrReadLeavesAllAsItWas)
{
    const Bytes rom = randomrom(0x8000, 12);
    write("rom.smc", rom);
    writepalette(12);
    // The name passes the test for its ending, so the folder is only found out when it is to be
    // read as a patch.
    makedirectory("folder.bps");
    RunResult result = weaver({"rom.smc", "0", "folder.bps"});
    EXPECT_NE(result.output.find(kRomLoaded +
                                 "ERROR. folder.bps is a folder: give the name of a patch file ending "
                                 ".bps or .ips." +
                                 kTerminate),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.status, 1);
#if !defined(_WIN32)
    makedirectory("shut");
    // Without write permission the folder can still be searched, so the patch counts as missing,
    // the edit goes ahead, and the failure comes at the writing.
    std::filesystem::permissions(path("shut"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    result = weaver({"rom.smc", "0", "shut/edit.bps"}, permissionsholding());
    EXPECT_NE(result.output.find("0 ch2: "), std::string::npos);
    EXPECT_NE(result.output.find("ERROR. shut/edit.bps couldn't be written; it is left as it was." + kTerminate),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.status, 1);
    // Write permission is given back so that the scratch directory can be cleared.
    std::filesystem::permissions(path("shut"), std::filesystem::perms::owner_all);
    // Neither a patch nor a temporary file may remain from the failed write.
    EXPECT_TRUE(std::filesystem::is_empty(path("shut")));
#endif
    EXPECT_EQ(read("rom.smc"), rom);
}

} // namespace

namespace {

void putnumber(Bytes& patch, std::uint64_t number)
{
    for (;;) {
        const auto low = static_cast<std::uint8_t>(number & 0x7F);
        number >>= 7;
        if (number == 0) {
            patch.push_back(0x80 | low);
            return;
        }
        patch.push_back(low);
        --number;
    }
}

void putlittle32(Bytes& patch, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k) {
        patch.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
}

// A BPS of the given sizes and metadata, its actions as given, its
// checksums those of `source` and `target`.
Bytes bpsof(const Bytes& source, std::uint64_t targetsize, const std::string& metadata, const Bytes& actions,
            std::uint32_t targetcrc)
{
    Bytes patch = {'B', 'P', 'S', '1'};
    putnumber(patch, source.size());
    putnumber(patch, targetsize);
    putnumber(patch, metadata.size());
    patch.insert(patch.end(), metadata.begin(), metadata.end());
    patch.insert(patch.end(), actions.begin(), actions.end());
    putlittle32(patch, crc32(source));
    putlittle32(patch, targetcrc);
    putlittle32(patch, crc32(patch));
    return patch;
}

} // namespace

// Patches as other programs make them, of runs of changed bytes: a BPS of
// SourceRead and TargetRead actions, an IPS of records (same-sized files).
Bytes bpsdiff(const Bytes& source, const Bytes& target)
{
    Bytes actions;
    for (std::size_t k = 0; k < target.size();) {
        const bool same = target[k] == source[k];
        std::size_t end = k;
        while (end < target.size() && (target[end] == source[end]) == same) {
            ++end;
        }
        putnumber(actions, (end - k - 1) << 2 | (same ? 0 : 1));
        if (!same) {
            actions.insert(actions.end(), target.begin() + static_cast<std::ptrdiff_t>(k),
                           target.begin() + static_cast<std::ptrdiff_t>(end));
        }
        k = end;
    }
    return bpsof(source, target.size(), "", actions, crc32(target));
}

Bytes ipsdiff(const Bytes& source, const Bytes& target)
{
    Bytes patch = {'P', 'A', 'T', 'C', 'H'};
    for (std::size_t k = 0; k < target.size();) {
        if (target[k] == source[k]) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < target.size() && target[end] != source[end]) {
            ++end;
        }
        patch.insert(patch.end(), {static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 8),
                                   static_cast<std::uint8_t>(k), static_cast<std::uint8_t>((end - k) >> 8),
                                   static_cast<std::uint8_t>(end - k)});
        patch.insert(patch.end(), target.begin() + static_cast<std::ptrdiff_t>(k),
                     target.begin() + static_cast<std::ptrdiff_t>(end));
        k = end;
    }
    patch.insert(patch.end(), {'E', 'O', 'F'});
    return patch;
}

// The metadata of a BPS that another program made (a manifest) stays when an
// edit is gathered into it.
TEST_F(Patch, ABpsKeepsItsMetadata)
{
    const Bytes rom = randomrom(0x8000, 5);
    write("rom.smc", rom);
    const std::string manifest = "<manifest><name>my hack</name></manifest>";
    Bytes actions;
    putnumber(actions, (rom.size() - 1) << 2); // one SourceRead of the whole ROM
    write("hack.bps", bpsof(rom, rom.size(), manifest, actions, crc32(rom)));
    writepalette(9);
    ASSERT_EQ(weaver({"rom.smc", "x300", "hack.bps"}).status, 0);
    const Bytes patch = read("hack.bps");
    EXPECT_NE(std::string(patch.begin(), patch.end()).find(manifest), std::string::npos);
    EXPECT_EQ(applybps(patch, rom), weaved(rom, 0x300, randompalette(9)));
}

// A BPS of 24 bytes that declares a target of 2 GiB is refused before any
// of it is applied; one within bounds that copies from the target is
// applied in runs, not a byte at a time.
TEST_F(Patch, ABpsLargerThanAnyRomIsRefusedBeforeItIsApplied)
{
    const Bytes rom(256, 0x11);
    write("rom.smc", rom);
    writepalette(2);
    Bytes actions;
    putnumber(actions, 0 << 2 | 1); // TargetRead of 1 byte
    actions.push_back(0x42);
    putnumber(actions, (0x7FFFFFFEull - 1) << 2 | 3); // TargetCopy from offset 0
    putnumber(actions, 0);
    const Bytes bomb = bpsof(rom, 0x7FFFFFFF, "", actions, 0);
    write("bomb.bps", bomb);
    const RunResult result = weaver({"rom.smc", "x10", "bomb.bps"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("ERROR. bomb.bps would make a rom of 2147483647 bytes, larger than the 134217728 "
                                 "bytes (128 MiB) that weaver patches; nothing of it is applied."),
              std::string::npos)
        << result.output;
    EXPECT_EQ(read("bomb.bps"), bomb);
    EXPECT_EQ(read("rom.smc"), rom);
}

// A ROM with a copier header: the patch is of the ROM after it, as patchers
// and patch sites take it, and so says the note; a patch given that was made
// for the whole file stays so, and so says the note. Both kinds.
TEST_F(Patch, OfAHeaderedRomIsOfTheRomAfterTheHeader)
{
    const Bytes game = randomrom(0x8000, 6);
    Bytes file(512 + game.size(), 0x00);
    std::copy(game.begin(), game.end(), file.begin() + 512);
    for (const std::string name : {"hack.bps", "hack.ips"}) {
        std::filesystem::remove(path(name));
        write("game.smc", file);
        writepalette(3);
        const RunResult result = weaver({"game.smc", "x1200", name});
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.errors.find("game.smc has a copier header of 512 bytes: " + name +
                                     " is of the rom after it, as patchers and patch sites expect.\n"),
                  std::string::npos)
            << result.errors;
        Bytes expected = weaved(file, 0x1200, randompalette(3));
        expected.erase(expected.begin(), expected.begin() + 512);
        EXPECT_EQ(applied(name, read(name), game), expected) << name;
        EXPECT_EQ(read("game.smc"), file);

        // A patch that another program made of the whole file, header
        // included: gathered into as such. A BPS tells by its checksum; an
        // IPS, which has none, where it reaches past the ROM after the
        // header (here its last 32 bytes).
        const Bytes before = weaved(file, name == "hack.bps" ? 0x1200 : file.size() - 32, randompalette(5));
        const std::string whole = "whole" + name.substr(4);
        write(whole, name == "hack.bps" ? bpsdiff(file, before) : ipsdiff(file, before));
        writepalette(4);
        const RunResult gathered = weaver({"game.smc", "x1400", whole});
        ASSERT_EQ(gathered.status, 0) << gathered.output;
        EXPECT_NE(gathered.errors.find(whole + " is of the whole of game.smc, its copier header of 512 bytes included"),
                  std::string::npos)
            << gathered.errors;
        EXPECT_EQ(applied(whole, read(whole), file), weaved(before, 0x1400, randompalette(4))) << whole;
    }
}
