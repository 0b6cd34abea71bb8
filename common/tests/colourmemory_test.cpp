// The colour memory of dumps and savestates: files made here to the
// published layouts, each kind of damage to them, and the genuine states of
// the savestates that the emulators themselves wrote, where they are at hand.
#include "colourmemory.h"

#include "paletteimage.h"
#include "runtool.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// 256 colour words, bit 15 clear, none alike.
std::vector<std::uint16_t> cgram()
{
    std::vector<std::uint16_t> words;
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Bits 7 to 21 of the product, wrapped to 32 bits, become the word: i = 1 gives 0x9E3779B1
        // >> 7 = 0x13C6EF3, masked to 0x6EF3. Neighbours differ widely, so a reader that starts a
        // byte off or swaps the bytes gets other values.
        words.push_back(static_cast<std::uint16_t>((i * 2654435761u >> 7) & 0x7FFF));
    }
    return words;
}

// Has to stand above the structs and tables that copy it: objects of one source file are
// initialised in the order of their definitions, so further down it would not be constructed yet
// when they take their values.
const std::vector<std::uint16_t> kCgram = cgram();

// Least significant byte first, so little(0x1234, 2) is 34 12. The width may be 4 at most, since
// shifting a 32-bit value by 32 is undefined.
std::string little(std::uint32_t value, int width)
{
    std::string bytes;
    for (int k = 0; k < width; ++k) {
        bytes += static_cast<char>(value >> (8 * k));
    }
    return bytes;
}

std::string littlewords(const std::vector<std::uint16_t>& words)
{
    std::string bytes;
    for (const std::uint16_t word : words) {
        bytes += little(word, 2);
    }
    return bytes;
}

// High byte first, the order of the colours in a snes9x PPU block: 0x6EF3 becomes 6E F3. Dumps and
// Mesen records take littlewords instead.
std::string bigwords(const std::vector<std::uint16_t>& words)
{
    std::string bytes;
    for (const std::uint16_t word : words) {
        bytes += static_cast<char>(word >> 8);
        bytes += static_cast<char>(word);
    }
    return bytes;
}

std::string compressed(const std::string& bytes, bool gzip)
{
    z_stream z{};
    // 15 window bits make a zlib stream; 16 more, so 31, make a gzip one.
    deflateInit2(&z, 6, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case for this stream, so the single deflate call with Z_FINISH
    // has room to finish; total_out then cuts the buffer to what was written.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string record(const std::string& key, const std::string& value)
{
    // The NUL is added as a char, because a literal of just a NUL would count as an empty C string
    // and add nothing. The default cpu.a record is 5 + 1 + 4 + 2 = 12 bytes.
    return key + '\0' + little(static_cast<std::uint32_t>(value.size()), 4) + value;
}

// What a Mesen savestate is made from. The defaults give a valid one, and a case changes only what
// it is about. The colours stand between two other records, so the reader must step over a record
// by its length to reach them.
struct Mesen {
    std::uint32_t format = 4;
    std::uint32_t console = 0;
    bool compress = true;
    std::string records = record("cpu.a", little(0x1234, 2)) + record("ppu.cgram", littlewords(kCgram)) +
                          record("ppu.screenBrightness", "\x0F");
};

std::string mesen(const Mesen& m)
{
    const std::string frame = compressed(std::string(256 * 239 * 2, '\0'), false);
    std::string bytes = "MSS" + little(0x00020101, 4) + little(m.format, 4);
    // In format 4 the console number is at byte 11 and the compressed frame starts at byte 35; in
    // format 3 both come 40 bytes later.
    if (m.format == 3) {
        bytes += std::string(40, '0');
    }
    bytes += little(m.console, 4) + little(256 * 239 * 2, 4) + little(256, 4) + little(239, 4) + little(100, 4);
    bytes += little(static_cast<std::uint32_t>(frame.size()), 4) + frame;
    bytes += little(8, 4) + "game.sfc";
    if (!m.compress) {
        return bytes + '\0' + m.records;
    }
    const std::string packed = compressed(m.records, false);
    return bytes + '\1' + little(static_cast<std::uint32_t>(m.records.size()), 4) +
           little(static_cast<std::uint32_t>(packed.size()), 4) + packed;
}

std::string block(const std::string& name, const std::string& data)
{
    char length[8];
    // Six digits and the terminator take 7 of the 8 bytes. A length of 1000000 or more does not
    // fit the six-digit field, so the case Snes9xLongBlock writes its block by hand.
    std::snprintf(length, sizeof length, "%06zu", data.size());
    return name + ":" + length + ":" + data;
}

struct Snes9x {
    int version = 12;
    std::vector<std::uint16_t> colours = kCgram;
    std::string extra;
};

std::string snes9x(const Snes9x& s)
{
    char header[16];
    std::snprintf(header, sizeof header, "#!s9xsnp:%04d\n", s.version);
    // From version 11 on the colours start one byte later and the block is 3 bytes longer. The
    // filler 0x55 makes a read from a wrong offset show up as wrong colours.
    const std::size_t at = s.version < 11 ? 63 : 64;
    std::string ppu(s.version < 11 ? 2649 : 2652, '\x55');
    ppu.replace(at, 512, bigwords(s.colours));
    return header + block("NAM", std::string("Removed\0", 8)) + block("CPU", std::string(48, '\1')) +
           block("PPU", ppu) + block("VRA", std::string(65536, '\0')) + block("RAM", std::string(131072, '\0')) +
           s.extra;
}

std::string rastate(const std::string& core)
{
    std::string bytes = "RASTATE\x01";
    bytes += "RPLY" + little(3, 4) + "abc" + std::string(5, '\0');
    bytes += "MEM " + little(static_cast<std::uint32_t>(core.size()), 4) + core;
    // The data is padded to a multiple of 8 and the length field leaves the padding out: the
    // 199385 bytes of a default snes9x state get 7 more. The outer % 8 turns a padding of 8 into
    // none.
    bytes += std::string((8 - core.size() % 8) % 8, '\0');
    return bytes + "END " + little(0, 4);
}

// The 20-byte header holds the chunk size at byte 8 and the full size at byte 12; each chunk
// follows as its packed length and a zlib stream of its own. A default snes9x state wrapped by
// rastate has 199432 bytes, so it is split into 131072 and 68360 and the reader has to join two
// chunks.
std::string rzip(const std::string& bytes, std::uint32_t chunk = 131072)
{
    std::string out =
        "#RZIPv\x01#" + little(chunk, 4) + little(static_cast<std::uint32_t>(bytes.size()), 4) + little(0, 4);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::string piece = compressed(bytes.substr(at, chunk), false);
        out += little(static_cast<std::uint32_t>(piece.size()), 4) + piece;
    }
    return out;
}

std::vector<std::uint16_t> words(const Outcome<ColourMemory, MemoryProblem>& read)
{
    std::vector<std::uint16_t> values;
    for (const ColourWord word : read.value.words) {
        values.push_back(word.value);
    }
    return values;
}

// The file is a function, so a state is built when its case runs and the table holds just the
// expected words. The name becomes part of the test's name, so GoogleTest wants it unique and made
// of letters, digits or underscores.
struct GoodCase {
    const char* name;
    MemoryFile kind;
    std::function<std::string()> file;
    std::vector<std::uint16_t> expected;
};

const GoodCase kGoodCases[] = {
    {"Dump512", MemoryFile::dump, [] { return littlewords(kCgram); }, kCgram},
    {"DumpOfTwoRows",
     MemoryFile::dump,
     [] {
         return littlewords({kCgram.begin(), kCgram.begin() + 32});
     },
     {kCgram.begin(), kCgram.begin() + 32}},
    {"DumpBit15",
     MemoryFile::dump,
     [] {
         std::vector<std::uint16_t> flagged(kCgram.begin(), kCgram.begin() + 16);
         // A dump may have bit 15 set: the word is read without it, so the expected words are the
         // plain ones.
         flagged[3] |= 0x8000;
         return littlewords(flagged);
     },
     {kCgram.begin(), kCgram.begin() + 16}},
    {"MesenFormat4", MemoryFile::mesen, [] { return mesen({}); }, kCgram},
    {"MesenFormat3Uncompressed", MemoryFile::mesen,
     [] {
         Mesen m;
         m.format = 3;
         m.compress = false;
         return mesen(m);
     },
     kCgram},
    {"Snes9xVersion12Gzip", MemoryFile::snes9x, [] { return compressed(snes9x({}), true); }, kCgram},
    {"Snes9xVersion9Raw", MemoryFile::snes9x,
     [] {
         Snes9x s;
         s.version = 9;
         return snes9x(s);
     },
     kCgram},
    {"Snes9xLongBlock", MemoryFile::snes9x,
     [] {
         // The six characters of the length field are two dashes and the length as four big-endian
         // bytes: 0x000F4240 is 1000000. The explicit count of 4 keeps the leading NUL.
         Snes9x s;
         s.extra = "SHO:--" + std::string("\x00\x0F\x42\x40", 4) + ":" + std::string(1000000, '\x01');
         return snes9x(s);
     },
     kCgram},
    {"RetroArchRaw", MemoryFile::retroarch, [] { return snes9x({}); }, kCgram},
    {"RetroArchRastate", MemoryFile::retroarch, [] { return rastate(snes9x({})); }, kCgram},
    {"RetroArchRzipRastate", MemoryFile::retroarch, [] { return rzip(rastate(snes9x({}))); }, kCgram},
    {"RetroArchGzip", MemoryFile::retroarch, [] { return compressed(snes9x({}), true); }, kCgram},
};

void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }

class Reads : public ::testing::TestWithParam<GoodCase> {};

TEST_P(Reads, TheColourMemory)
{
    const GoodCase& c = GetParam();
    const Outcome<ColourMemory, MemoryProblem> read = readcolourmemory(c.kind, c.file());
    ASSERT_EQ(read.problem, MemoryProblem::none);
    EXPECT_EQ(words(read), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Reads, ::testing::ValuesIn(kGoodCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    MemoryFile kind;
    std::function<std::string()> file;
    MemoryProblem problem;
};

std::string cut(const std::string& bytes, std::size_t end) { return bytes.substr(0, end); }

// The damage to a Mesen or snes9x file is kept to one spot, so the expected problem points at one
// check. For dumps, 48 bytes are one and a half rows of 32, and 544 are 17 rows where 16 is the
// limit.
const BadCase kBadCases[] = {
    {"DumpEmpty", MemoryFile::dump, [] { return std::string(); }, MemoryProblem::dumpsize},
    {"DumpNotWholeRows", MemoryFile::dump, [] { return std::string(48, '\0'); }, MemoryProblem::dumpsize},
    {"DumpTooLarge", MemoryFile::dump, [] { return std::string(544, '\0'); }, MemoryProblem::dumpsize},
    {"MesenMagic", MemoryFile::mesen, [] { return "MSX" + mesen({}).substr(3); }, MemoryProblem::mssmagic},
    {"MesenFormat5", MemoryFile::mesen,
     [] {
         Mesen m;
         m.format = 5;
         return mesen(m);
     },
     MemoryProblem::mssformat},
    {"MesenGameBoy", MemoryFile::mesen,
     [] {
         Mesen m;
         m.console = 1;
         return mesen(m);
     },
     MemoryProblem::mssconsole},
    {"MesenCutInItsFrame", MemoryFile::mesen, [] { return cut(mesen({}), 60); }, MemoryProblem::msslayout},
    {"MesenCutInItsRecords", MemoryFile::mesen, [] { return cut(mesen({}), mesen({}).size() - 10); },
     MemoryProblem::msslayout},
    {"MesenRecordsLongerThanStated", MemoryFile::mesen,
     [] {
         std::string bytes = mesen({});
         // The uncompressed size, 4 + 4 bytes before the end of the header.
         const std::string packed = compressed(Mesen{}.records, false);
         // The same input packs to the same bytes, so packing the records again tells how long the
         // stream at the end of the file is. The stated size then becomes one byte too small for
         // what the stream inflates to.
         const std::size_t at = bytes.size() - packed.size() - 8;
         bytes.replace(at, 4, little(static_cast<std::uint32_t>(Mesen{}.records.size() - 1), 4));
         return bytes;
     },
     MemoryProblem::mssinflate},
    {"MesenKeyWithASpace", MemoryFile::mesen,
     [] {
         Mesen m;
         m.records = record("cpu a", "x") + record("ppu.cgram", littlewords(kCgram));
         return mesen(m);
     },
     MemoryProblem::mssrecords},
    {"MesenValuePastTheEnd", MemoryFile::mesen,
     [] {
         Mesen m;
         // Key, NUL and length take 9 + 1 + 4 bytes, which leaves 186 of the 512 that the length
         // promises.
         m.records = record("ppu.cgram", littlewords(kCgram)).substr(0, 200);
         m.compress = false;
         return mesen(m);
     },
     MemoryProblem::mssrecords},
    {"MesenNoCgram", MemoryFile::mesen,
     [] {
         Mesen m;
         m.records = record("cpu.a", "xy");
         return mesen(m);
     },
     MemoryProblem::mssnocgram},
    {"MesenShortCgram", MemoryFile::mesen,
     [] {
         Mesen m;
         // 510 bytes: a cgram record counts only at its full 512, so this ends like a file that
         // has none. Two full records are refused with the same problem.
         m.records = record("ppu.cgram", littlewords(kCgram).substr(2));
         return mesen(m);
     },
     MemoryProblem::mssnocgram},
    {"MesenTwoCgrams", MemoryFile::mesen,
     [] {
         Mesen m;
         m.records = record("ppu.cgram", littlewords(kCgram)) + record("ppu.cgram", littlewords(kCgram));
         return mesen(m);
     },
     MemoryProblem::mssnocgram},
    {"Snes9xGzipCut", MemoryFile::snes9x, [] { return cut(compressed(snes9x({}), true), 500); },
     MemoryProblem::s9xinflate},
    {"Snes9xMagic", MemoryFile::snes9x, [] { return "#!s9xsnq:" + snes9x({}).substr(9); }, MemoryProblem::s9xmagic},
    {"Snes9xOld", MemoryFile::snes9x, [] { return "#!snes9x:" + snes9x({}).substr(9); }, MemoryProblem::s9xold},
    {"Snes9xVersion15", MemoryFile::snes9x,
     [] {
         Snes9x s;
         s.version = 15;
         return snes9x(s);
     },
     MemoryProblem::s9xversion},
    {"Snes9xVersion5", MemoryFile::snes9x,
     [] {
         Snes9x s;
         s.version = 5;
         return snes9x(s);
     },
     MemoryProblem::s9xversion},
    {"Snes9xTrailingBytes", MemoryFile::snes9x, [] { return snes9x({}) + "xy"; }, MemoryProblem::s9xblocks},
    {"Snes9xCut", MemoryFile::snes9x, [] { return cut(snes9x({}), 3000); }, MemoryProblem::s9xblocks},
    {"Snes9xBadLength", MemoryFile::snes9x,
     [] {
         std::string bytes = snes9x({});
         // The header takes 14 bytes and the block's name with its colon 4 more, so this is the
         // third digit of the first length.
         bytes[14 + 6] = 'x';
         return bytes;
     },
     MemoryProblem::s9xblocks},
    {"Snes9xPpuOfTheOtherVersion", MemoryFile::snes9x,
     [] {
         Snes9x s;
         s.version = 10;
         std::string bytes = snes9x({});
         // The version at byte 9 now says 10, while the PPU block keeps the 2652 bytes of version
         // 12; version 10 goes with 2649.
         bytes.replace(9, 4, "0010");
         return bytes;
     },
     MemoryProblem::s9xppu},
    {"Snes9xBit15", MemoryFile::snes9x,
     [] {
         Snes9x s;
         // Where a dump may have bit 15 set, a snes9x state with it is refused.
         s.colours[200] |= 0x8000;
         return snes9x(s);
     },
     MemoryProblem::s9xbit15},
    {"RetroArchRzipShort", MemoryFile::retroarch,
     [] {
         std::string bytes = rzip(snes9x({}));
         bytes.replace(12, 4, little(static_cast<std::uint32_t>(snes9x({}).size() + 1), 4));
         return bytes;
     },
     MemoryProblem::rzip},
    {"RetroArchRzipGarbage", MemoryFile::retroarch, [] { return rzip(snes9x({})).substr(0, 40) + "garbage"; },
     MemoryProblem::rzip},
    {"RetroArchNoMem", MemoryFile::retroarch, [] { return std::string("RASTATE\x01") + "END " + little(0, 4); },
     MemoryProblem::rastate},
    {"RetroArchOtherCore", MemoryFile::retroarch, [] { return rastate("BSNES state"); }, MemoryProblem::s9xmagic},
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class Refuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(Refuses, WhatDoesNotValidate)
{
    const BadCase& c = GetParam();
    EXPECT_EQ(readcolourmemory(c.kind, c.file()).problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(Files, Refuses, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryFile, ByTheExtension)
{
    // Upper and lower case are alike, only the last extension counts, and a dot in a folder's name
    // starts none. Where known is false, the kind is a filler and is not compared.
    const struct {
        const char* name;
        bool known;
        MemoryFile kind;
    } cases[] = {{"cgram.bin", true, MemoryFile::dump},   {"Cave.SnesCgRam.DMP", true, MemoryFile::dump},
                 {"game.mss", true, MemoryFile::mesen},   {"game.000", true, MemoryFile::snes9x},
                 {"game.009", true, MemoryFile::snes9x},  {"game.frz", true, MemoryFile::snes9x},
                 {"game.oops", true, MemoryFile::snes9x}, {"Start.state", true, MemoryFile::retroarch},
                 {"game.010", false, MemoryFile::dump},   {"a.d/game", false, MemoryFile::dump},
                 {"game.gpl", false, MemoryFile::dump}};
    for (const auto& c : cases) {
        const Outcome<MemoryFile> kind = memoryfileofname(c.name);
        EXPECT_EQ(kind.ok(), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(kind.value, c.kind) << c.name;
        }
    }
}

// The savestates that Mesen2, snes9x and gym-retro wrote, against the CGRAM
// that their README names.
TEST(GenuineStates, HoldTheirColourMemory)
{
    const std::filesystem::path folder = otherprogramsfiles("states");
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no savestates of other programs at " << folder.u8string();
    }
    const struct {
        const char* file;
        MemoryFile kind;
        const char* expected;
    } states[] = {
        {"mesen2-kirby-superstar-2.mss", MemoryFile::mesen, "mesen2-kirby-superstar-2.cgram-le.bin"},
        {"snes9x-aat-smwtitledemo.000", MemoryFile::snes9x, "snes9x-aat-smwtitledemo.cgram-le.bin"},
        {"gymretro-smw-start.state", MemoryFile::retroarch, "gymretro-smw-start.cgram-le.bin"},
    };
    for (const auto& s : states) {
        const Bytes file = readfile((folder / s.file).u8string());
        const Bytes expected = readfile((folder / "expected" / s.expected).u8string());
        const Outcome<ColourMemory, MemoryProblem> read =
            readcolourmemory(s.kind, std::string(file.begin(), file.end()));
        ASSERT_EQ(read.problem, MemoryProblem::none) << s.file;
        EXPECT_EQ(littlewords(words(read)), std::string(expected.begin(), expected.end())) << s.file;
    }
}

} // namespace
