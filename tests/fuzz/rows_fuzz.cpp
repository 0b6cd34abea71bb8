// The search for the rows of a colour memory, along each path of its first
// look and in one to three parts, against a plain reference. The input's
// first byte gives the number of rows (1 to 4), its second the block size;
// then the rows' colour words, 32 bytes a row; the rest is the ROM.
#include "rowreference.h"
#include "scratch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSettings = 2;
constexpr std::size_t kMostRows = 4;
constexpr std::size_t kFewestBlockBytes = 64;
constexpr std::size_t kBlockStep = 13;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kSettings) {
        return 0;
    }
    const std::size_t count = 1 + data[0] % kMostRows;
    const std::size_t block = kFewestBlockBytes + std::size_t{data[1]} * kBlockStep;
    const std::size_t head = kSettings + count * kPaletteBytes;
    if (size < head) {
        return 0;
    }
    std::vector<PaletteWords> rows(count);
    for (std::size_t r = 0; r < count; ++r) {
        for (std::size_t i = 0; i < kColours; ++i) {
            const std::uint8_t* word = data + kSettings + r * kPaletteBytes + 2 * i;
            rows[r][i] = ColourWord::frombytes(word[0], word[1]);
        }
    }
    const std::uint8_t* rom = data + head;
    const std::size_t romsize = size - head;
    const std::vector<Piece> expected = referencepieces(rom, romsize, rows);

    const std::string name = scratchfile(rom, romsize);
    const RomOpener reopen = [&name] {
        std::FILE* file = std::fopen(name.c_str(), "rb");
        return Outcome<std::FILE*>{file != nullptr ? Unexplained::none : Unexplained::failed, file};
    };
    for (const SimdPath path : simdpaths()) {
        for (std::size_t parts = 1; parts <= 3; ++parts) {
            std::FILE* file = reopen().value;
            const Outcome<std::vector<Piece>, SearchProblem> found =
                findpieces(file, static_cast<std::int32_t>(romsize), rows, reopen, {block, parts, path});
            std::fclose(file);
            if (!found.ok() || found.value.size() != expected.size()) {
                std::abort();
            }
            for (std::size_t k = 0; k < expected.size(); ++k) {
                const Piece& a = found.value[k];
                const Piece& b = expected[k];
                if (a.row != b.row || a.first != b.first || a.last != b.last || a.offset != b.offset ||
                    a.chance != b.chance) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
