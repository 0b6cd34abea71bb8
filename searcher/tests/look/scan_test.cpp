#include "everypath.h"
#include "look/scan.h"
#include "scanevents.h"

#include "paletteimage.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kMark = kMarkEvent;

// The palette's colour words, as the fixture makes them.
PaletteWords searched(const Palette& palette)
{
    const Bytes bytes = snesbytes(palette);
    PaletteWords words{};
    for (std::size_t i = 0; i < kColours; ++i) {
        words[i] = ColourWord::frombytes(bytes[2 * i], bytes[2 * i + 1]);
    }
    return words;
}

// A file name of this test's own: tests run in parallel processes.
std::string tempname(const char* stem)
{
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    return (std::filesystem::temp_directory_path() /
            (std::string(stem) + "-" + test + "-" + std::to_string(std::random_device{}())))
        .string();
}

// The scan's events in order on a file that holds `rom`.
std::vector<int> scanevents(const Bytes& rom, const PaletteWords& palette, std::size_t block,
                            SimdPath path = simdpaths().back())
{
    const std::string name = tempname("scan-test");
    writefile(name, rom);
    std::FILE* file = std::fopen(name.c_str(), "rb");
    bool complete = false;
    const std::vector<int> events = scanevents(file, rom.size(), palette, block, complete, path);
    std::fclose(file);
    std::remove(name.c_str());
    EXPECT_TRUE(complete);
    return events;
}

std::vector<int> referenceevents(const Bytes& rom, const PaletteWords& palette)
{
    return referenceevents(rom.data(), rom.size(), palette);
}

void plant(Bytes& rom, std::size_t offset, const Bytes& words)
{
    for (std::size_t k = 0; k < words.size() && offset + k < rom.size(); ++k) {
        rom[offset + k] = words[k];
    }
}

// A ROM and the palette searched in it, for the comparison with the plain
// reference.
struct ScanInput {
    Bytes rom;
    PaletteWords palette;
};

// Random bytes of few distinct values, so that partial matches are common;
// the palette planted with bit 15 set in one word, and run past the end.
std::vector<ScanInput> randomroms()
{
    std::mt19937 random(42);
    std::vector<ScanInput> inputs;
    for (int round = 0; round < 40; ++round) {
        Palette palette = randompalette(static_cast<std::uint32_t>(round));
        if (round % 3 == 0) {
            palette[1] = palette[2] = Rgb{0, 0, 0};
        }
        if (round % 5 == 0) {
            palette[14] = palette[15] = Rgb{255, 255, 255};
        }
        const std::size_t size = round == 0 ? 0 : random() % 5000;
        Bytes rom(size);
        for (auto& byte : rom) {
            byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0);
        }
        const Bytes stored = snesbytes(palette);
        for (int k = 0; k < 6 && size > 0; ++k) {
            Bytes planted = stored;
            planted[1 + 2 * (random() % 15)] |= 0x80; // bit 15 set in one word
            plant(rom, random() % size, planted);
        }
        if (size > 40) {
            plant(rom, size - 28, stored); // runs past the end
        }
        if (size > 64) {
            plant(rom, 0, stored);         // the first offset
            plant(rom, size - 32, stored); // the last whole window
        }
        inputs.push_back({rom, searched(palette)});
    }
    return inputs;
}

// ROM-like runs of 0x00 and 0xFF between random stretches, led by a long run
// of fill, searched for palettes that start with black or hold 0x7FFF.
std::vector<ScanInput> filledroms()
{
    std::mt19937 random(7);
    std::vector<ScanInput> inputs;
    for (int round = 0; round < 16; ++round) {
        Palette palette = randompalette(static_cast<std::uint32_t>(500 + round));
        palette[1] = palette[2] = Rgb{0, 0, 0};
        if (round % 4 == 1) {
            palette[3] = Rgb{248, 248, 248}; // the word 0x7FFF
        }
        if (round % 4 == 2) {
            palette.fill(Rgb{0, 0, 0});
            palette[9] = Rgb{8, 0, 0};
        }
        const std::uint8_t fill = round % 2 == 0 ? 0xFF : 0x00;
        const std::size_t size = 20000 + random() % 60000;
        Bytes rom(size, fill);
        for (std::size_t k = 4096 + random() % 16384; k < size;) {
            const std::size_t length = 64 + random() % 2048;
            const unsigned pick = random() % 4;
            for (const std::size_t end = k + length; k < end && k < size; ++k) {
                rom[k] = pick == 0 ? 0xFF : pick == 1 ? static_cast<std::uint8_t>(random()) : 0x00;
            }
        }
        const Bytes stored = snesbytes(palette);
        for (int k = 0; k < 4; ++k) {
            plant(rom, random() % size, stored);
        }
        inputs.push_back({rom, searched(palette)});
    }
    return inputs;
}

// A key word that piles up in the middle of the ROM: the scan chooses again.
std::vector<ScanInput> pilingroms()
{
    Palette palette{};
    palette[7] = Rgb{16, 16, 0}; // the word 0x0842; the other colours black
    Bytes rom(200000, 0x00);
    for (std::size_t k = 70000; k < 90000; k += 2) {
        rom[k] = 0x42;
        rom[k + 1] = 0x08;
    }
    Bytes stored = snesbytes(palette);
    stored[0] = 0xAB; // colour 0 as stored differs: it does not count
    for (const std::size_t at : {std::size_t{1001}, std::size_t{80001}, std::size_t{120000}, std::size_t{199990}}) {
        plant(rom, at, stored);
    }
    return {{rom, searched(palette)}};
}

struct ReferenceCase {
    const char* name;
    std::vector<ScanInput> (*inputs)();
    std::vector<std::size_t> blocks; // besides the one the tool takes
};

const ReferenceCase kReferenceCases[] = {
    {"RandomRoms", randomroms, {1, 31, 64, 997}},
    {"FillLedRoms", filledroms, {64, 997, 4096}},
    {"KeyThatPilesUp", pilingroms, {997, 4096, 65536}},
};

void PrintTo(const ReferenceCase& c, std::ostream* out) { *out << c.name; }

class Reference : public ::testing::TestWithParam<std::tuple<ReferenceCase, SimdPath>> {};

TEST_P(Reference, AgreesWithThePlainReference)
{
    const auto& [c, path] = GetParam();
    SKIP_WITHOUT_PATH(path);
    int input = 0;
    for (const ScanInput& in : c.inputs()) {
        const std::vector<int> expected = referenceevents(in.rom, in.palette);
        std::vector<std::size_t> blocks = c.blocks;
        blocks.push_back(scanblock(static_cast<std::int32_t>(in.rom.size())));
        for (const std::size_t block : blocks) {
            EXPECT_EQ(scanevents(in.rom, in.palette, block, path), expected) << "input " << input << ", block " << block;
        }
        ++input;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Reference, ::testing::Combine(::testing::ValuesIn(kReferenceCases), kEveryPath),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + simdname(std::get<1>(info.param));
                         });

TEST(Scan, TheVectorPathsAreThereWhereTheProcessorHasThem)
{
    const std::vector<SimdPath> paths = simdpaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), SimdPath::plain);
#if defined(__x86_64__)
    // SSE2 is the baseline of x86-64.
    EXPECT_NE(std::find(paths.begin(), paths.end(), SimdPath::sse2), paths.end());
#endif
    // TINT_SIMD chooses one of them by its name, and nothing else.
    const auto chosen = [](const char* name) {
#if defined(_WIN32)
        _putenv_s("TINT_SIMD", name == nullptr ? "" : name);
#else
        name == nullptr ? unsetenv("TINT_SIMD") : setenv("TINT_SIMD", name, 1);
#endif
        return chosensimdpath();
    };
    for (const SimdPath path : paths) {
        const Outcome<SimdChoice> choice = chosen(simdname(path));
        EXPECT_TRUE(choice.ok()) << simdname(path);
        EXPECT_EQ(choice.value.path, path);
    }
    for (const char* name : {"fast", "AVX2", "sse3", "plain "}) {
        EXPECT_FALSE(chosen(name).ok()) << name;
    }
    if (paths.back() != SimdPath::avx512) {
        EXPECT_FALSE(chosen("avx512").ok());
    }
    EXPECT_EQ(chosen(nullptr).value.path, paths.back());
}

TEST(Scan, KeyIsTheRarestWordAndNotFillOnATie)
{
    Palette palette = randompalette(9);
    palette[1] = Rgb{0, 0, 0};
    palette[2] = Rgb{248, 248, 248};
    const PaletteWords words = encode(palette);
    // A sample that holds none of them, as a run of fill does: not black, not
    // white.
    KeyCounts counts{};
    const int key = keycolour(counts, words);
    EXPECT_NE(key, 1);
    EXPECT_NE(key, 2);
    // Otherwise the rarest, fill or not.
    counts.fill(50);
    counts[2] = 3;
    EXPECT_EQ(keycolour(counts, words), 2);
}

TEST(Scan, TheKeyCounterCountsWordsAtEveryOffsetBit15Ignored)
{
    Palette palette = randompalette(3);
    palette[4] = palette[9] = Rgb{8, 16, 24};
    const PaletteWords words = encode(palette);
    const std::uint8_t low = words[4].low(), high = words[4].high();
    // At 0 and 3 (odd), once with bit 15 set; the other colours nowhere.
    const Bytes bytes = {low, high, 0x00, low, static_cast<std::uint8_t>(high | 0x80), 0x00};
    KeyCounter counter(words);
    counter.add(bytes.data(), bytes.size());
    const KeyCounts counts = counter.counts();
    EXPECT_EQ(counts[4], 2u);
    EXPECT_EQ(counts[9], 2u) << "the same word, counted for both colours";
}

TEST(Scan, FindsOverlappingAndOddWindows)
{
    Palette palette{};
    palette.fill(Rgb{8, 16, 24});
    const Bytes words = snesbytes(palette);
    Bytes rom(101, 0x55);
    // 16 copies of the word from offset 33: windows at 31 and 33 both match.
    for (int k = 0; k < 16; ++k) {
        rom[33 + 2 * k] = words[0];
        rom[34 + 2 * k] = words[1];
    }
    const std::vector<int> events =
        scanevents(rom, searched(palette), scanblock(static_cast<std::int32_t>(rom.size())));
    // Marks precede the windows 4, 9, ... 94 and 100.
    std::vector<int> expected(6, kMark);
    expected.push_back(31);
    expected.push_back(33);
    expected.resize(expected.size() + 14, kMark);
    EXPECT_EQ(events, expected);
}

TEST(Scan, WhiteTailMatchesPastTheEnd)
{
    Palette palette{};
    palette.fill(Rgb{255, 255, 255});
    const Bytes rom = {0x12, 0x34, 0xFF, 0x7F, 0xFF};
    // Past the end every byte reads as 0xFF: every window matches but the one
    // at 1, whose colour 1 is the bytes 7F FF.
    EXPECT_EQ(scanevents(rom, searched(palette), 8), (std::vector<int>{0, 2, 3, kMark, 4}));
}

class ScanFile : public ToolTest {
protected:
    ScanProblem scan(const Bytes& rom, const PaletteWords& palette, const std::function<bool()>& progress,
                     const std::function<bool(std::int32_t)>& found)
    {
        write("rom.bin", rom);
        std::FILE* file = std::fopen(path("rom.bin").c_str(), "rb");
        EXPECT_NE(file, nullptr);
        const Outcome<Done, ScanProblem> end =
            scanrom(file, static_cast<std::int32_t>(rom.size()), palette, progress, found, 64, SimdPath::plain);
        std::fclose(file);
        return end.problem;
    }
};

TEST_F(ScanFile, EitherCallbackStopsTheScan)
{
    // Every window of zero bytes matches a black palette.
    const PaletteWords black = searched(Palette{});
    const Bytes rom(1000, 0x00);
    std::vector<int> events;
    EXPECT_EQ(scan(
                  rom, black, [] { return true; },
                  [&events](std::int32_t p) {
                      events.push_back(p);
                      return p < 3;
                  }),
              ScanProblem::stopped);
    EXPECT_EQ(events, (std::vector<int>{0, 1, 2, 3}));
    events.clear();
    EXPECT_EQ(scan(
                  rom, black,
                  [&events] {
                      events.push_back(kMark);
                      return false;
                  },
                  [&events](std::int32_t p) {
                      events.push_back(p);
                      return true;
                  }),
              ScanProblem::stopped);
    // The first mark comes before window 49 is tested.
    std::vector<int> expected(49);
    std::iota(expected.begin(), expected.end(), 0);
    expected.push_back(kMark);
    EXPECT_EQ(events, expected);
}

TEST_F(ScanFile, ReportsReadErrors)
{
    makeunreadable("rom.bin");
    std::FILE* file = std::fopen(path("rom.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(scanrom(
                  file, 10, searched(randompalette(1)), [] { return true; }, [](std::int32_t) { return true; }, 64,
                  SimdPath::plain)
                  .problem,
              ScanProblem::unreadable);
    std::fclose(file);
}

} // namespace
