// The colour memory of dumps and savestates: files made here to the
// published layouts, each kind of damage to them, and the genuine states of
// the savestates that the emulators themselves wrote, where they are at hand.
#include "formats/colourmemory.h"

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
        // The product wraps at 32 bits and its bits 7 to 21 are kept: i = 2 gives 0x3C6EF362,
        // shifted by 7 it is 0x78DDE6, masked 0x5DE6. With values this scattered, an offset that
        // is wrong by a byte or a word fails the comparison.
        words.push_back(static_cast<std::uint16_t>((i * 2654435761u >> 7) & 0x7FFF));
    }
    return words;
}

// Must stay above Mesen, Snes9x and the case tables, whose initialisers copy it: within one source
// file, objects are constructed in the order they are defined.
const std::vector<std::uint16_t> kCgram = cgram();

std::string little(std::uint32_t value, int width)
{
    std::string bytes;
    for (int k = 0; k < width; ++k) {
        // The cast keeps the low 8 bits of each shift, so the lowest byte comes first: little(27,
        // 4) is 1B 00 00 00. A fifth byte would shift a 32-bit value by its own width, which is
        // undefined.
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
    // 15 asks zlib for its own wrapper, 15 + 16 for a gzip header and trailer. The buffer below
    // holds deflateBound's worst case, so one call with Z_FINISH completes the stream.
    deflateInit2(&z, 6, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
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
    // The length counts the value alone, not the key or its NUL. The NUL has to be a char here,
    // since a literal holding just a NUL would add nothing.
    return key + '\0' + little(static_cast<std::uint32_t>(value.size()), 4) + value;
}

// The defaults make a valid state with the colours as the middle one of three records, 526 bytes
// of key, NUL, length and data that the reader reaches by stepping over cpu.a.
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
    // From here on a format 3 file runs 40 bytes behind a format 4 one: the frame starts at byte
    // 75 instead of 35. Cutting a format 4 file at 60, as MesenCutInItsFrame does, therefore ends
    // inside the frame.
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
    // The length field is six digits wide, 48 bytes being 000048, so this serves data of up to
    // 999999 bytes.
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
    // Versions below 11 have the colours one byte earlier, in a PPU block that is 3 bytes shorter.
    // The rest of the block is 0x55 and not zero, so a read from the wrong place does not pass for
    // black.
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
    // Pads to the next multiple of 8, or not at all if the size is one already: the 11 bytes of
    // the case RetroArchOtherCore get 5.
    bytes += std::string((8 - core.size() % 8) % 8, '\0');
    return bytes + "END " + little(0, 4);
}

std::string rzip(const std::string& bytes, std::uint32_t chunk = 131072)
{
    // The full size takes 8 bytes, of which the upper 4 are zero. The chunks are compressed one by
    // one and the last may be shorter: the 199385 bytes of a default snes9x state make 131072 and
    // 68313.
    std::string out =
        "#RZIPv\x01#" + little(chunk, 4) + little(static_cast<std::uint32_t>(bytes.size()), 4) + little(0, 4);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::string piece = compressed(bytes.substr(at, chunk), false);
        out += little(static_cast<std::uint32_t>(piece.size()), 4) + piece;
    }
    return out;
}

// The clock rate that the CPU's and the PPU's threads start with (NTSC).
constexpr std::uint32_t kClockRate = 21477272;

// Overwrites in place and keeps the file's length as long as the data ends within it. Data that
// runs over the end would lengthen the string, and an offset beyond the end throws.
void put(std::string& bytes, std::size_t at, const std::string& data) { bytes.replace(at, data.size(), data); }

// A state of bsnes-mercury (or, one byte earlier after the CPU, higan v094)
// of a profile, with `ram` bytes of save RAM: the header, the clock rates
// where the threads start, the colours and after them the PPUs' versions.
// Work RAM holds a copy of the colours with bit 15 set, as the scene
// sample leaves one there.
struct Mercury {
    std::string profile = "Balanced";
    std::size_t ram = 0;
    bool higan = false;
};

std::string mercury(const Mercury& m)
{
    const std::size_t earlier = m.higan ? 1 : 0;
    const bool performance = m.profile == "Performance";
    // The offsets are those of a file without save RAM; its size moves them up, and higan moves
    // them down by one. Balanced from higan with 2048 bytes: the colours are at 349816 - 1 + 2048
    // = 351863, the PPU's clock at 207938 - 1 + 2048 = 209985. An unknown profile takes the last
    // colour offset, which does not matter as its name is refused.
    const std::size_t colours =
        (m.profile == "Accuracy" ? 284280 : m.profile == "Balanced" ? 349816 : 288261) - earlier + m.ram;
    const std::size_t ppuclock = (performance ? 211919 : 207938) - earlier + m.ram;
    std::string bytes(colours + 512 + 64, '\0');
    put(bytes, 0, "BST1" + little(27, 4) + "5d0a0f6c7e3e1f9b2a4c8d7e6f5a4b3c2d1e0f9a8b7c6d5e4f3a2b1c0d9e8f7a");
    put(bytes, 584, m.profile);
    // Save RAM lies between the profile's name and the clocks, so its size moves the offsets
    // behind it. No field written here states that size; the reader has to work it out.
    put(bytes, 600, std::string(m.ram, '\xFF'));
    put(bytes, 653 + m.ram, little(kClockRate, 4));
    std::vector<std::uint16_t> flagged = kCgram;
    for (std::uint16_t& word : flagged) {
        word |= 0x8000;
    }
    put(bytes, 10915 + m.ram + 0x1000, littlewords(flagged));
    put(bytes, ppuclock, little(kClockRate, 4));
    put(bytes, colours, littlewords(kCgram));
    // The reader checks the 1 and the 3 behind the colours: with a 2 in place of the 1,
    // MercuryWithoutThePpuVersions is refused. A Performance state is accepted without them.
    if (!performance) {
        put(bytes, colours + 512, little(1, 4) + little(3, 4));
    }
    return bytes;
}

// A state of bsnes v115 or later, or of bsnes-hd, with the fast PPU or the
// accurate one.
struct Bsnes {
    std::string version = "115";
    bool fast = true;
    std::size_t ram = 0;
};

// The file states its own full size at byte 4. For a default state that is 197869 + 512 + 1280 =
// 199661, the figure that CutShort expects even when only 100 bytes are left.
std::string bsnes(const Bsnes& b)
{
    const bool hd = b.version == "114.2";
    // 115.1 has two bytes more between the CPU's clock and the PPU's, so the first stays at 606
    // plus the save RAM. With 2048 bytes of it, the PPU's clock is at 134116 and the fast PPU's
    // colours are at 199919.
    const std::size_t shift = b.version == "115.1" ? 2 : 0;
    const std::size_t ppuclock = 132066 + shift + b.ram;
    // The fast PPU of 114.2 has the colours 65536 bytes later than that of the 115 versions; for
    // the accurate PPU the version makes no such difference.
    const std::size_t colours = (b.fast ? (hd ? 263405 : 197869) : 204508) + shift + b.ram;
    std::string bytes(colours + 512 + 1280, '\0');
    put(bytes, 0, "BST1" + little(static_cast<std::uint32_t>(bytes.size()), 4) + b.version);
    bytes[536] = '\1';
    bytes[537] = b.fast ? '\1' : '\0';
    put(bytes, 606 + b.ram, little(kClockRate, 4));
    put(bytes, ppuclock, little(kClockRate, 4));
    if (!b.fast) {
        // The reader wants 0x7FFF at this distance ahead of an accurate PPU's colours, byte 132104
        // without save RAM. BsnesAccurateWithoutItsMask puts 0xFFFF there and is refused.
        put(bytes, colours - 72404, little(0x7FFF, 4));
    }
    put(bytes, colours, littlewords(kCgram));
    return bytes;
}

// bsnes' own state file: the state run-length coded, a byte at a time.
std::string bstfile(const std::string& state)
{
    std::string coded = little(static_cast<std::uint32_t>(state.size()), 4) + little(0, 4);
    std::string literal;
    // Writes the literals collected so far in pieces of at most 128 bytes, each behind its length
    // less 1, so a code from 0 to 127: 300 bytes give the codes 127, 127 and 43. With nothing
    // collected it writes nothing.
    const auto flush = [&] {
        for (std::size_t at = 0; at < literal.size(); at += 128) {
            const std::string piece = literal.substr(at, 128);
            coded += static_cast<char>(piece.size() - 1);
            coded += piece;
        }
        literal.clear();
    };
    for (std::size_t at = 0; at < state.size();) {
        std::size_t run = 1;
        // 131 is the longest run that one code can hold, since 128 + 131 - 4 is 255. A run of 200
        // zeros becomes 255 00 for the first 131 and 193 00 for the other 69.
        while (at + run < state.size() && state[at + run] == state[at] && run < 131) {
            ++run;
        }
        if (run >= 4) {
            // The literals ahead of the run have to go out first, or the state would unpack in
            // another order.
            flush();
            coded += static_cast<char>(128 + run - 4);
            coded += state[at];
            at += run;
        } else {
            // A run below 4 has no code, as 128 stands for a length of 4, so its bytes join the
            // literals one at a time.
            literal += state[at++];
        }
    }
    // Literals at the end of the state have no run behind them that would write them out.
    flush();
    return std::string("\x00\x00\x22\x5A", 4) + little(static_cast<std::uint32_t>(coded.size()), 4) + little(0, 4) +
           coded;
}

std::string bsnesplus(std::uint32_t version = 15)
{
    // The colours end at 263228 + 512 = 263740, the size that CutShort names as needed; the 600
    // bytes behind them are not counted in it.
    std::string bytes(263228 + 512 + 600, '\0');
    put(bytes, 0, "BSTC" + little(version, 4) + little(0x12345678, 4) + "Accuracy");
    put(bytes, 263228, littlewords(kCgram));
    return bytes;
}

// The cases fill this struct by position, and brightness and blank are both int: swapping the two
// would still compile and test something else. The default size is the 199699 bytes that a state
// needs and 70000 more.
struct Zsnes {
    std::string version = "143";
    int brightness = 15;
    int blank = 0;
    std::uint32_t address = 0x1FE;
    std::size_t size = 3091 + 131072 + 65536 + 70000;
};

std::string zsnes(const Zsnes& z)
{
    std::string bytes(z.size, '\0');
    put(bytes, 0, "ZSNES Save State File V" + z.version + "\x1A\x8F");
    bytes[78] = static_cast<char>(z.brightness);
    bytes[80] = static_cast<char>(z.blank);
    // The address takes 2 bytes. 0 and 0x1FE are accepted, both inside the 512 bytes of colour
    // memory; 0x2F0, which is 752, lies outside and is refused.
    put(bytes, 177, little(z.address, 2));
    std::vector<std::uint16_t> flagged = kCgram;
    // Expected back without bit 15, whereas a snes9x state with that bit set is refused.
    flagged[7] |= 0x8000; // ZSNES keeps what the game wrote
    put(bytes, 1560, littlewords(flagged));
    return bytes;
}

// Joins the rows in their order, so one comparison covers both the values and the rows they were
// put in.
std::vector<std::uint16_t> words(const Outcome<ColourMemory, MemoryProblem>& read)
{
    std::vector<std::uint16_t> values;
    for (const PaletteWords& row : read.value.rows) {
        for (const ColourWord word : row) {
            values.push_back(word.value);
        }
    }
    return values;
}

// The reader gets a file name and the bytes but is told no kind. Files of several emulators are
// called game.state here, so the bytes have to decide. The name is just the test's label, which
// GoogleTest wants unique and free of spaces and punctuation.
struct GoodCase {
    const char* name;
    const char* filename;
    std::function<std::string()> file;
    std::vector<std::uint16_t> expected;
};

// The last case has a name that is no savestate's, and the state in it is still recognised by its
// content.
const GoodCase kGoodCases[] = {
    {"Dump512", "cgram.bin", [] { return littlewords(kCgram); }, kCgram},
    {"DumpOfTwoRows",
     "cgram.bin",
     [] {
         return littlewords({kCgram.begin(), kCgram.begin() + 32});
     },
     {kCgram.begin(), kCgram.begin() + 32}},
    {"DumpBit15",
     "cgram.bin",
     [] {
         std::vector<std::uint16_t> flagged(kCgram.begin(), kCgram.begin() + 16);
         flagged[3] |= 0x8000;
         return littlewords(flagged);
     },
     {kCgram.begin(), kCgram.begin() + 16}},
    {"MesenFormat4", "game.mss", [] { return mesen({}); }, kCgram},
    {"MesenFormat3Uncompressed", "game.mss",
     [] {
         Mesen m;
         m.format = 3;
         m.compress = false;
         return mesen(m);
     },
     kCgram},
    {"Snes9xVersion12Gzip", "game.000", [] { return compressed(snes9x({}), true); }, kCgram},
    {"Snes9xVersion9Raw", "game.000",
     [] {
         Snes9x s;
         s.version = 9;
         return snes9x(s);
     },
     kCgram},
    {"Snes9xLongBlock", "game.000",
     [] {
         Snes9x s;
         // Two dashes and four big-endian bytes take the place of the six digits: 0x000F4240 is
         // 1000000, a length that six digits cannot hold.
         s.extra = "SHO:--" + std::string("\x00\x0F\x42\x40", 4) + ":" + std::string(1000000, '\x01');
         return snes9x(s);
     },
     kCgram},
    {"RetroArchRaw", "game.state", [] { return snes9x({}); }, kCgram},
    {"RetroArchRastate", "game.state", [] { return rastate(snes9x({})); }, kCgram},
    {"RetroArchRzipRastate", "game.state", [] { return rzip(rastate(snes9x({}))); }, kCgram},
    {"RetroArchGzip", "game.state", [] { return compressed(snes9x({}), true); }, kCgram},
    {"MercuryBalancedInRetroArch", "game.state", [] { return rastate(mercury({})); }, kCgram},
    {"MercuryAccuracyCompressedInRetroArch", "game.state.auto",
     [] { return rzip(rastate(mercury({"Accuracy", 0, false}))); }, kCgram},
    {"MercuryPerformanceWithSaveRam", "game.state12", [] { return mercury({"Performance", 8192, false}); }, kCgram},
    {"HiganBalancedWithSaveRam", "state-1.bsa", [] { return mercury({"Balanced", 2048, true}); }, kCgram},
    {"HiganPerformance", "state-1.bsa", [] { return mercury({"Performance", 0, true}); }, kCgram},
    {"Bsnes115Fast", "game.state", [] { return rastate(bsnes({})); }, kCgram},
    {"Bsnes115AccurateWithSaveRam", "game.state", [] { return bsnes({"115", false, 32768}); }, kCgram},
    {"Bsnes1151Fast", "game.state", [] { return bsnes({"115.1", true, 2048}); }, kCgram},
    {"BsnesHdFast", "game.state", [] { return bsnes({"114.2", true, 0}); }, kCgram},
    {"BsnesHdAccurate", "game.state", [] { return bsnes({"114.2", false, 8192}); }, kCgram},
    {"BsnesStateFile", "Slot 1.bst", [] { return bstfile(bsnes({"115", true, 8192})); }, kCgram},
    {"BsnesPlus", "game-1.bst", [] { return bsnesplus(); }, kCgram},
    {"Zsnes", "game.zst", [] { return zsnes({}); }, kCgram},
    {"ZsnesOld", "game.zs3", [] { return zsnes({"0.6", 0, 0x80, 0, 3091 + 131072 + 65536}); }, kCgram},
    {"StateOfAnyName", "cgram.dat", [] { return mesen({}); }, kCgram},
};

void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }

class Reads : public ::testing::TestWithParam<GoodCase> {};

TEST_P(Reads, TheColourMemory)
{
    const GoodCase& c = GetParam();
    const Outcome<ColourMemory, MemoryProblem> read = readcolourmemory(c.filename, c.file());
    ASSERT_EQ(read.problem, MemoryProblem::none);
    EXPECT_EQ(words(read), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Reads, ::testing::ValuesIn(kGoodCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* filename;
    std::function<std::string()> file;
    MemoryProblem problem;
};

std::string cut(const std::string& bytes, std::size_t end) { return bytes.substr(0, end); }

// The file name still matters when the content matches nothing: a wrong signature is mssmagic
// under game.mss and s9xmagic under game.000, but nostate under game.state, an extension shared by
// several cores.
const BadCase kBadCases[] = {
    {"DumpEmpty", "cgram.bin", [] { return std::string(); }, MemoryProblem::dumpsize},
    {"DumpNotWholeRows", "cgram.bin", [] { return std::string(48, '\0'); }, MemoryProblem::dumpsize},
    {"DumpTooLarge", "cgram.bin", [] { return std::string(544, '\0'); }, MemoryProblem::dumpsize},
    {"MesenMagic", "game.mss", [] { return "MSX" + mesen({}).substr(3); }, MemoryProblem::mssmagic},
    {"MesenFormat5", "game.mss",
     [] {
         Mesen m;
         m.format = 5;
         return mesen(m);
     },
     MemoryProblem::mssformat},
    {"MesenGameBoy", "game.mss",
     [] {
         Mesen m;
         m.console = 1;
         return mesen(m);
     },
     MemoryProblem::mssconsole},
    {"MesenCutInItsFrame", "game.mss", [] { return cut(mesen({}), 60); }, MemoryProblem::msslayout},
    {"MesenCutInItsRecords", "game.mss", [] { return cut(mesen({}), mesen({}).size() - 10); },
     MemoryProblem::msslayout},
    {"MesenRecordsLongerThanStated", "game.mss",
     [] {
         std::string bytes = mesen({});
         // The uncompressed size, 4 + 4 bytes before the end of the header.
         const std::string packed = compressed(Mesen{}.records, false);
         // Two sizes of 4 bytes stand ahead of the packed records, the unpacked one first. Lowered
         // by one, it is less than what the stream inflates to.
         const std::size_t at = bytes.size() - packed.size() - 8;
         bytes.replace(at, 4, little(static_cast<std::uint32_t>(Mesen{}.records.size() - 1), 4));
         return bytes;
     },
     MemoryProblem::mssinflate},
    {"MesenKeyWithASpace", "game.mss",
     [] {
         Mesen m;
         m.records = record("cpu a", "x") + record("ppu.cgram", littlewords(kCgram));
         return mesen(m);
     },
     MemoryProblem::mssrecords},
    {"MesenValuePastTheEnd", "game.mss",
     [] {
         Mesen m;
         m.records = record("ppu.cgram", littlewords(kCgram)).substr(0, 200);
         m.compress = false;
         return mesen(m);
     },
     MemoryProblem::mssrecords},
    {"MesenNoCgram", "game.mss",
     [] {
         Mesen m;
         m.records = record("cpu.a", "xy");
         return mesen(m);
     },
     MemoryProblem::mssnocgram},
    {"MesenShortCgram", "game.mss",
     [] {
         Mesen m;
         m.records = record("ppu.cgram", littlewords(kCgram).substr(2));
         return mesen(m);
     },
     MemoryProblem::mssnocgram},
    {"MesenTwoCgrams", "game.mss",
     [] {
         Mesen m;
         m.records = record("ppu.cgram", littlewords(kCgram)) + record("ppu.cgram", littlewords(kCgram));
         return mesen(m);
     },
     MemoryProblem::mssnocgram},
    {"Snes9xGzipCut", "game.000", [] { return cut(compressed(snes9x({}), true), 500); },
     MemoryProblem::inflate},
    {"Snes9xMagic", "game.000", [] { return "#!s9xsnq:" + snes9x({}).substr(9); }, MemoryProblem::s9xmagic},
    {"Snes9xOld", "game.000", [] { return "#!snes9x:" + snes9x({}).substr(9); }, MemoryProblem::s9xold},
    {"Snes9xVersion15", "game.000",
     [] {
         Snes9x s;
         s.version = 15;
         return snes9x(s);
     },
     MemoryProblem::s9xversion},
    {"Snes9xVersion5", "game.000",
     [] {
         Snes9x s;
         s.version = 5;
         return snes9x(s);
     },
     MemoryProblem::s9xversion},
    {"Snes9xTrailingBytes", "game.000", [] { return snes9x({}) + "xy"; }, MemoryProblem::s9xblocks},
    {"Snes9xCut", "game.000", [] { return cut(snes9x({}), 3000); }, MemoryProblem::s9xblocks},
    {"Snes9xBadLength", "game.000",
     [] {
         std::string bytes = snes9x({});
         // Byte 20 lies in the length 000008 of the NAM block: 14 bytes of header, 4 of name and
         // colon, then two digits before this one.
         bytes[14 + 6] = 'x';
         return bytes;
     },
     MemoryProblem::s9xblocks},
    {"Snes9xPpuOfTheOtherVersion", "game.000",
     [] {
         Snes9x s;
         s.version = 10;
         std::string bytes = snes9x({});
         // Only the version changes, so version 10, which goes with a PPU block of 2649 bytes,
         // meets one of 2652.
         bytes.replace(9, 4, "0010");
         return bytes;
     },
     MemoryProblem::s9xppu},
    {"Snes9xBit15", "game.000",
     [] {
         Snes9x s;
         s.colours[200] |= 0x8000;
         return snes9x(s);
     },
     MemoryProblem::s9xbit15},
    {"RetroArchRzipShort", "game.state",
     [] {
         std::string bytes = rzip(snes9x({}));
         bytes.replace(12, 4, little(static_cast<std::uint32_t>(snes9x({}).size() + 1), 4));
         return bytes;
     },
     MemoryProblem::rzip},
    {"RetroArchRzipGarbage", "game.state", [] { return rzip(snes9x({})).substr(0, 40) + "garbage"; },
     MemoryProblem::rzip},
    {"RetroArchNoMem", "game.state", [] { return std::string("RASTATE\x01") + "END " + little(0, 4); },
     MemoryProblem::rastate},
    {"RetroArchOtherCore", "game.state", [] { return rastate("BSNES state"); }, MemoryProblem::nostate},
    {"StateNameOfNoKind", "game.state3", [] { return std::string(600, '\x42'); }, MemoryProblem::nostate},
    {"MercuryOfAnotherProfile", "game.state", [] { return mercury({"Turbo", 0, false}); }, MemoryProblem::bstprofile},
    {"MercuryClocksThatDisagree", "game.state",
     [] {
         std::string bytes = mercury({});
         // The CPU's clock keeps kClockRate, and a state whose two clocks differ is refused.
         put(bytes, 207938, little(21281370, 4));
         return bytes;
     },
     MemoryProblem::bstcgram},
    {"MercuryWithoutThePpuVersions", "game.state",
     [] {
         std::string bytes = mercury({});
         put(bytes, 349816 + 512, little(2, 4));
         return bytes;
     },
     MemoryProblem::bstcgram},
    {"BsnesCut", "game.state", [] { return cut(bsnes({}), 150000); }, MemoryProblem::cutshort},
    {"BsnesAccurateWithoutItsMask", "game.state",
     [] {
         std::string bytes = bsnes({"115", false, 0});
         put(bytes, 204508 - 72404, little(0xFFFF, 4));
         return bytes;
     },
     MemoryProblem::bstcgram},
    {"BsnesOfAnotherVersion", "game.bst", [] { return bsnes({"104", true, 0}); }, MemoryProblem::bstversion},
    {"BsnesStateFileCut", "Slot 1.bst", [] { return cut(bstfile(bsnes({})), 200); }, MemoryProblem::bstrle},
    {"BsnesPlusOfAnotherVersion", "game-1.bst", [] { return bsnesplus(14); }, MemoryProblem::bsnesplus},
    {"BsnesPlusCut", "game-1.bst", [] { return cut(bsnesplus(), 263000); }, MemoryProblem::cutshort},
    {"HiganStateManager", "states.bsa", [] { return "BSA1" + little(1, 4); }, MemoryProblem::bsa},
    {"ZsnesOfALaterLayout", "game.zst", [] { return zsnes({"143", 15, 0, 0x2F0, 270000}); }, MemoryProblem::zsnes},
    {"ZsnesBrightness", "game.z10", [] { return zsnes({"143", 200, 0, 0, 270000}); }, MemoryProblem::zsnes},
    {"ZsnesBlank", "game.zst", [] { return zsnes({"143", 15, 0x12, 0, 270000}); }, MemoryProblem::zsnes},
    {"ZsnesCut", "game.zst", [] { return cut(zsnes({}), 100000); }, MemoryProblem::cutshort},
    {"ZsnesOfAnotherVersion", "game.zst", [] { return zsnes({"150", 15, 0, 0, 270000}); }, MemoryProblem::zsnes},
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class Refuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(Refuses, WhatDoesNotValidate)
{
    const BadCase& c = GetParam();
    EXPECT_EQ(readcolourmemory(c.filename, c.file()).problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(Files, Refuses, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A state cut short says so, with the bytes it has and, where its layout
// tells, the bytes its kind needs; one of each family.
TEST(CutShort, SaysHowManyBytesItHasAndNeeds)
{
    // The figures follow from the builders. 600 is where the save RAM starts, behind the profile's
    // name at 584, which a file of 100 bytes does not reach. 350335 is 349815 + 512 + 8: the
    // Balanced colours at higan's offset, one below bsnes-mercury's, and the two PPU versions.
    // 199699 is 3091 + 131072 + 65536.
    const struct {
        const char* name;
        std::string file;
        const char* message;
    } cases[] = {
        {"game.bst", cut(mercury({}), 100),
         "game.bst is cut short: it has 100 bytes, where a bsnes-mercury or higan v094 savestate needs 600 or more."},
        {"game.bst", cut(mercury({}), 200000),
         "game.bst is cut short: it has 200000 bytes, where a bsnes-mercury or higan v094 savestate needs 350335 or "
         "more."},
        {"game.state", cut(bsnes({}), 150000),
         "game.state is cut short: it has 150000 bytes, where a bsnes savestate needs 199661 or more."},
        {"game.bst", cut(bsnes({}), 100),
         "game.bst is cut short: it has 100 bytes, where a bsnes savestate needs 199661 or more."},
        {"game-1.bst", cut(bsnesplus(), 263000),
         "game-1.bst is cut short: it has 263000 bytes, where a bsnes-plus savestate needs 263740 or more."},
        {"game.zst", cut(zsnes({}), 100000),
         "game.zst is cut short: it has 100000 bytes, where a ZSNES savestate needs 199699 or more."},
        {"game.mss", cut(mesen({}), 9), "game.mss is cut short: it has 9 bytes, fewer than a Mesen2 savestate needs."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(memorymessage(c.name, readcolourmemory(c.name, c.file)), c.message) << c.name;
    }
}

TEST(StateNames, ByTheExtension)
{
    // The numbered names end on both sides: 009 but not 010, z10 and z99 but not z05, ZS9 but not
    // zs0. Case is ignored, digits or .auto may follow .state, and .state alone, with no name
    // before it, does not count. A dump's name is no state's.
    const struct {
        const char* name;
        bool state;
    } cases[] = {{"cgram.bin", false},  {"Cave.SnesCgRam.DMP", false}, {"game.mss", true},    {"game.000", true},
                 {"game.009", true},    {"game.frz", true},            {"game.oops", true},   {"Start.state", true},
                 {"scene.state1", true}, {"scene.state12", true},      {"scene.state.auto", true},
                 {"scene.State.AUTO", true}, {"scene.statex", false},  {".state", false},     {"Slot 1.bst", true},
                 {"state-1.bsa", true}, {"game.zst", true},            {"game.ZS9", true},    {"game.z10", true},
                 {"game.z99", true},    {"game.zs0", false},           {"game.z05", false},   {"game.010", false},
                 {"a.d/game", false},   {"game.gpl", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isstatename(c.name), c.state) << c.name;
    }
}

// The savestates that Mesen2, snes9x, gym-retro and RetroArch with its
// bsnes-mercury core wrote, against the CGRAM that their README names, and
// what each is said to be.
TEST(GenuineStates, HoldTheirColourMemory)
{
    const std::filesystem::path folder = otherprogramsfiles("states");
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no savestates of other programs at " << folder.u8string();
    }
    const struct {
        const char* file;
        const char* kind;
        const char* game;
        const char* expected;
    } states[] = {
        {"mesen2-kirby-superstar-2.mss", "Mesen2 savestate (file format 4)", "Kirby Super Star (USA).sfc",
         "mesen2-kirby-superstar-2.cgram-le.bin"},
        {"snes9x-aat-smwtitledemo.000", "snes9x savestate (version 11)", "my_hack.smc",
         "snes9x-aat-smwtitledemo.cgram-le.bin"},
        {"gymretro-smw-start.state", "RetroArch savestate of the snes9x core (version 9)", "",
         "gymretro-smw-start.cgram-le.bin"},
        {"retroarch-bsnes-mercury-scene.state", "RetroArch savestate of the bsnes-mercury core (Balanced profile)", "",
         "retroarch-bsnes-mercury-scene.cgram-le.bin"},
        {"retroarch-bsnes-mercury-scene-rzip.state",
         "RetroArch savestate of the bsnes-mercury core (Balanced profile)", "",
         "retroarch-bsnes-mercury-scene.cgram-le.bin"},
    };
    for (const auto& s : states) {
        const Bytes file = readfile((folder / s.file).u8string());
        const Bytes expected = readfile((folder / "expected" / s.expected).u8string());
        const Outcome<ColourMemory, MemoryProblem> read = readcolourmemory(s.file, std::string(file.begin(), file.end()));
        ASSERT_EQ(read.problem, MemoryProblem::none) << s.file;
        EXPECT_EQ(littlewords(words(read)), std::string(expected.begin(), expected.end())) << s.file;
        EXPECT_EQ(memorykind(read.value), s.kind) << s.file;
        EXPECT_EQ(read.value.game, s.game) << s.file;
    }
}

} // namespace
