// The ROM scan against a plain reference. The input's first 32 bytes are the
// palette's colour words, its 33rd chooses the block size, the rest is the
// ROM.
#include "scan.h"
#include "scratch.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMark = -1;
constexpr std::size_t kHead = 33;

// A match at p when colour words 1 to 15 at p + 2i equal the palette's, bit
// 15 ignored, bytes past the end 0xFF; a mark before window p for each p + 1
// that is a twentieth of the ROM, in whole hundredths, and its last window.
std::vector<int> reference(const std::uint8_t* rom, std::size_t size, const PaletteWords& palette)
{
    const auto at = [&](std::size_t k) { return k < size ? rom[k] : 0xFF; };
    std::vector<int> events;
    const std::size_t hundredth = size / 100;
    for (std::size_t p = 0; p < size; ++p) {
        for (std::size_t k = 1; k <= 19; ++k) {
            if (hundredth > 0 && p + 1 == hundredth * 5 * k) {
                events.push_back(kMark);
            }
        }
        if (p + 1 == size) {
            events.push_back(kMark);
        }
        bool match = true;
        for (std::size_t i = 1; i < kColours && match; ++i) {
            const ColourWord word = ColourWord::frombytes(at(p + 2 * i), at(p + 2 * i + 1));
            match = samecolour(word, palette[i]);
        }
        if (match) {
            events.push_back(static_cast<int>(p));
        }
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHead) {
        return 0;
    }
    PaletteWords palette{};
    for (std::size_t i = 0; i < kColours; ++i) {
        palette[i] = ColourWord::frombytes(data[2 * i], data[2 * i + 1]).colour();
    }
    const std::size_t block = 1 + std::size_t{data[32]} * 13;
    const std::uint8_t* rom = data + kHead;
    const std::size_t romsize = size - kHead;

    std::FILE* file = std::fopen(scratchfile(rom, romsize).c_str(), "rb");
    std::vector<int> events;
    const ScanEnd end = scanrom(
        file, static_cast<std::int32_t>(romsize), palette,
        [&events] {
            events.push_back(kMark);
            return true;
        },
        [&events](std::int32_t p) {
            events.push_back(p);
            return true;
        },
        block);
    std::fclose(file);
    if (end != ScanEnd::complete || events != reference(rom, romsize, palette)) {
        std::abort();
    }
    return 0;
}
