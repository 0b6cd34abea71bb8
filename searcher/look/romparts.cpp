/*
 * Chooses parts and block size from the ROM's size and the processor's threads.
 */
#include "look/romparts.h"

#include <algorithm>

SearchWays searchways(std::int32_t size, SimdPath path)
{
    constexpr std::int32_t kSmallestPart = std::int32_t{2} << 20;
    constexpr std::size_t kMostParts = 8;
    // hardware_concurrency() may return 0, which would put clamp's upper bound below its lower.
    const std::size_t threads = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t parts =
        std::clamp<std::size_t>(static_cast<std::size_t>(size / kSmallestPart), 1, std::min(threads, kMostParts));
    return {scanblock(static_cast<std::int32_t>(size / static_cast<std::int32_t>(parts))), parts, path};
}
