// The search for the rows of a colour memory against a plain reference:
// every maximal run of 3 or more of a row's colours, at every offset, with
// the chance figure from exact counts, over block sizes that put runs across
// the blocks' borders.
#include "everypath.h"
#include "rowreference.h"
#include "searches/rowsearch.h"

#include "paletteimage.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace {

// A piece with its chance figure, which the counts of every word decide.
using Found = std::tuple<std::size_t, int, int, std::int64_t, double>;

std::vector<Found> pieces(const std::vector<Piece>& found)
{
    std::vector<Found> out;
    for (const Piece& piece : found) {
        out.emplace_back(piece.row, piece.first, piece.last, piece.offset, piece.chance);
    }
    std::sort(out.begin(), out.end());
    return out;
}

using RowSearch = EveryPath;

TEST_P(RowSearch, AgreesWithThePlainReference)
{
    std::mt19937 random(11);
    for (int round = 0; round < 12; ++round) {
        std::vector<PaletteWords> rows;
        for (int r = 0; r < 4; ++r) {
            rows.push_back(encode(randompalette(static_cast<std::uint32_t>(round * 10 + r))));
        }
        rows[3].fill(ColourWord{0x1234}); // unused
        // Every third ROM is searched for one row alone: few enough words for
        // the vector paths to compare them all at once.
        const std::size_t used = round % 3 == 2 ? 1 : 3;
        for (std::size_t r = used; r < 3; ++r) {
            rows[r].fill(ColourWord{0x1234});
        }
        // Every other ROM is ROM-like, and its rows hold black and white
        // among their colours: words too common to be anchors.
        const bool fill = round % 2 == 1;
        Bytes rom = randomrom(1000 + random() % 4000, random(), fill);
        if (fill) {
            rows[0][1] = ColourWord{0x0000};
            rows[0][9] = ColourWord{0x7FFF};
            rows[1][4] = ColourWord{0x7FFF};
            rows[2][7] = ColourWord{0x0000};
        }
        // Runs of each row at random places, bit 15 set now and then, some
        // at the start and at the very end.
        for (int k = 0; k < 12; ++k) {
            const PaletteWords& row = rows[random() % used];
            const int first = 1 + static_cast<int>(random() % 13);
            const int last = std::min(15, first + 2 + static_cast<int>(random() % 8));
            std::size_t at = k == 0   ? 0
                             : k == 1 ? rom.size() - 2 * static_cast<std::size_t>(last - first + 1)
                                      : random() % (rom.size() - 32);
            for (int i = first; i <= last; ++i, at += 2) {
                rom[at] = row[static_cast<std::size_t>(i)].low();
                rom[at + 1] =
                    static_cast<std::uint8_t>(row[static_cast<std::size_t>(i)].high() | (random() % 4 == 0 ? 0x80 : 0));
            }
        }
        write("rom.bin", rom);
        const std::vector<Found> expected = pieces(referencepieces(rom.data(), rom.size(), rows));
        EXPECT_FALSE(expected.empty());
        const RomOpener reopen = [this] {
            std::FILE* file = std::fopen(path("rom.bin").c_str(), "rb");
            return Outcome<std::FILE*>{file != nullptr ? Unexplained::none : Unexplained::failed, file};
        };
        for (const SearchWays& way : ways({64, 97, 1000, std::size_t{1} << 17}, {1, 3})) {
            std::FILE* file = reopen().value;
            const Outcome<std::vector<Piece>, SearchProblem> found =
                findpieces(file, static_cast<std::int32_t>(rom.size()), rows, reopen, way);
            std::fclose(file);
            ASSERT_TRUE(found.ok());
            EXPECT_EQ(pieces(found.value), expected)
                << "round " << round << ", block " << way.block << ", parts " << way.parts;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RowSearch, kEveryPath, pathname);

TEST(RowSearchCover, TheLongestPiecesThatAddColours)
{
    const std::vector<Piece> pieces = {
        {0, 2, 7, 100, 1e-9},  {0, 3, 5, 300, 1e-5},   {0, 9, 15, 500, 1e-12},
        {0, 6, 10, 700, 1e-8}, {1, 1, 15, 900, 1e-30},
    };
    const std::vector<Piece> chosen = coveringpieces(pieces, 0);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].offset, 100); // colours 2-7
    EXPECT_EQ(chosen[1].offset, 700); // 6-10 adds 8
    EXPECT_EQ(chosen[2].offset, 500); // 9-15
    EXPECT_TRUE(coveringpieces(pieces, 2).empty());
}

} // namespace
