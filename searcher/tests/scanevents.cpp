/*
 * Turns a run of the scan, and a byte-by-byte model of it, into the same flat list of ints in
 * order of occurrence, so a misplaced mark shows as plainly as a wrong offset.
 */
#include "scanevents.h"

#include "look/scan.h"

std::vector<int> scanevents(std::FILE* rom, std::size_t size, const PaletteWords& palette, std::size_t block,
                            bool& complete, SimdPath path)
{
    std::vector<int> events;
    const Outcome<Done, ScanProblem> end = scanrom(
        rom, static_cast<std::int32_t>(size), palette,
        [&events] {
            events.push_back(kMarkEvent);
            return true;
        },
        [&events](std::int32_t p) {
            events.push_back(p);
            return true;
        },
        block, path);
    // When this is false, the returned list holds just the events gathered before the failure.
    complete = end.ok();
    return events;
}

std::vector<int> referenceevents(const std::uint8_t* rom, std::size_t size, const PaletteWords& palette)
{
    // Windows start at every byte up to the last, whose colour words all lie past the end.
    const auto at = [&](std::size_t k) -> std::uint8_t { return k < size ? rom[k] : 0xFF; };
    std::vector<int> events;
    const std::size_t hundredth = size / 100;
    for (std::size_t pos = 1; pos <= size; ++pos) {
        for (std::size_t k = 1; k <= 19; ++k) {
            // At 250 bytes `hundredth` is 2: marks at pos 10, 20 and on to 190. Under 100 bytes it
            // is 0, which pos never equals.
            if (pos == hundredth * 5 * k) {
                events.push_back(kMarkEvent);
            }
        }
        // k stops at 19 because at 200 bytes a twentieth step would land here too and double this
        // mark.
        if (pos == size) {
            events.push_back(kMarkEvent);
        }
        const std::size_t p = pos - 1;
        bool match = true;
        for (std::size_t i = 1; i < kColours && match; ++i) {
            match = at(p + 2 * i) == palette[i].low() && (at(p + 2 * i + 1) & 0x7F) == (palette[i].high() & 0x7F);
        }
        if (match) {
            events.push_back(static_cast<int>(p));
        }
    }
    return events;
}
