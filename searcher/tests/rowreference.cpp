/*
 * Counts every 15-bit word of the ROM, then tries each used row at each offset and keeps the runs
 * of its colours that chance hardly explains. The counts must be complete before the second pass,
 * which divides by the size to weigh each run.
 */
#include "rowreference.h"

#include <set>

namespace {

// Reads two bytes, low one first, so at + 1 must lie within the ROM. Bit 15 is dropped.
std::uint16_t wordof(const std::uint8_t* rom, std::size_t at) { return (rom[at] | rom[at + 1] << 8) & 0x7FFF; }

} // namespace

std::vector<Piece> referencepieces(const std::uint8_t* rom, std::size_t size, const std::vector<PaletteWords>& rows)
{
    std::vector<std::uint32_t> counts(1 << 15, 0);
    for (std::size_t p = 0; p + 1 < size; ++p) {
        ++counts[wordof(rom, p)];
    }
    std::vector<Piece> pieces;
    for (std::size_t p = 0; p + 1 < size; ++p) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (unusedrow(rows[r])) {
                continue;
            }
            const auto colour = [&](int i) { return rows[r][static_cast<std::size_t>(i)].colour().value; };
            for (int i = 1; i < 16; ++i) {
                // A run that could have begun one colour earlier was already taken at p - 2, so
                // only its true start counts.
                const bool continues = i > 1 && p >= 2 && wordof(rom, p - 2) == colour(i - 1);
                if (wordof(rom, p) != colour(i) || continues) {
                    continue;
                }
                int last = i;
                while (last < 15 && p + 2 * static_cast<std::size_t>(last + 1 - i) + 1 < size &&
                       wordof(rom, p + 2 * static_cast<std::size_t>(last + 1 - i)) == colour(last + 1)) {
                    ++last;
                }
                // Each colour once, however often it repeats.
                std::set<std::uint16_t> distinct;
                for (int k = i; k <= last; ++k) {
                    distinct.insert(colour(k));
                }
                if (distinct.size() < kShortestPiece) {
                    continue;
                }
                // The expected number of chance hits: in 65536 bytes, three colours counted 64
                // times each give 65536 * (1/1024)^3, about 0.00006.
                double chance = double(size);
                for (const std::uint16_t word : distinct) {
                    chance *= double(counts[word]) / double(size);
                }
                if (chance < kLargestChance) {
                    pieces.push_back({r, i, last, static_cast<std::int64_t>(p), chance});
                }
            }
        }
    }
    return pieces;
}
