// The search for a picture's colours along each path of its first look and
// in one, three and eight parts:
// the same windows, colours and chance figures, in ROMs with fill and with
// the colours planted in runs and scattered, at odd and even offsets.
#include "everypath.h"
#include "searches/shotsearch.h"

#include "paletteimage.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

namespace {

using Found = std::tuple<std::int64_t, std::vector<std::size_t>, int, int, double>;

std::vector<Found> windows(const std::vector<Window>& found)
{
    std::vector<Found> out;
    for (const Window& window : found) {
        out.emplace_back(window.offset, window.held, window.firstslot, window.lastslot, window.chance);
    }
    return out;
}

using ShotSearch = EveryPath;

// The plain path in one part, the whole ROM one block, is the reference.
TEST_P(ShotSearch, FindsTheWindowsOfThePlainPathInOnePart)
{
    std::mt19937 random(21);
    for (int round = 0; round < 8; ++round) {
        // 12 colours, black and white among them.
        std::vector<std::uint16_t> colours = {0x0000, 0x7FFF};
        while (colours.size() < 12) {
            colours.push_back(static_cast<std::uint16_t>(random() & 0x7FFF));
        }
        Bytes rom = randomrom(20000 + random() % 20000, random(), true);
        // Runs of some of the colours, some with a foreign word between
        // them, bit 15 set now and then; one at the very end.
        for (int k = 0; k < 12; ++k) {
            const std::size_t count = 3 + random() % 8;
            std::size_t at = k == 0 ? rom.size() - 2 * count : random() % (rom.size() - 40);
            for (std::size_t i = 0; i < count; ++i, at += 2) {
                const std::uint16_t word =
                    random() % 5 == 0 ? static_cast<std::uint16_t>(random()) : colours[random() % colours.size()];
                rom[at] = static_cast<std::uint8_t>(word);
                rom[at + 1] = static_cast<std::uint8_t>(word >> 8 | (random() % 4 == 0 ? 0x80 : 0));
            }
        }
        write("rom.bin", rom);
        // Every other round, each colour stands for two words, as those of a
        // faded picture stand for the words within a level of them.
        std::vector<std::vector<std::uint16_t>> words;
        for (const std::uint16_t colour : colours) {
            words.push_back({colour});
            if (round % 2 == 1) {
                words.back().push_back(static_cast<std::uint16_t>(colour ^ 1));
            }
        }
        const RomOpener reopen = [this] {
            std::FILE* file = std::fopen(path("rom.bin").c_str(), "rb");
            return Outcome<std::FILE*>{file != nullptr ? Unexplained::none : Unexplained::failed, file};
        };
        const auto search = [&](const SearchWays& way) {
            std::FILE* file = reopen().value;
            const Outcome<ShotFinding, SearchProblem> found =
                findwindows(file, static_cast<std::int32_t>(rom.size()), words, reopen, way);
            std::fclose(file);
            EXPECT_TRUE(found.ok());
            return windows(found.value.windows);
        };
        const std::vector<Found> expected = search({rom.size() + 1, 1, SimdPath::plain});
        EXPECT_FALSE(expected.empty()) << "round " << round;
        for (const SearchWays& way : ways({64, 1000, std::size_t{1} << 17}, {1, 3, 8})) {
            EXPECT_EQ(search(way), expected) << "round " << round << ", block " << way.block << ", parts " << way.parts;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ShotSearch, kEveryPath, pathname);

} // namespace
