// A search of a ROM in parts at once: the offsets 0 to size - 2 cut into
// parts of about the same size, each searched on a thread of its own through
// a stream of its own, the first on the calling thread through the ROM's.
#pragma once

#include "scan.h"
#include "wordlook.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

// How the ROM is searched: read in blocks of `block` bytes, in `parts` parts
// at once, each read through a stream of its own, with the first look of
// `path`. The fastest unless a test asks for another: searchways().
struct SearchWays {
    std::size_t block = kSmallestBlock;
    std::size_t parts = 1;
    SimdPath path = SimdPath::plain;
};

// For a ROM of `size` bytes: a part of at least 2 MiB for each of up to 8 of
// the processor's threads, blocks of scanblock() of a part, along `path`.
SearchWays searchways(std::int32_t size, SimdPath path);

// Why a search of the ROM in parts failed.
enum class SearchProblem {
    none,
    unreadable, // a read failed with an error
};

// Opens another stream of the ROM at its start; null where it cannot.
using RomOpener = std::function<std::FILE*()>;

// search(stream, from, to) for each part, `parts` of them or as many as
// `reopen` opens streams for; their results in the order of the parts.
template <typename Result, typename Search>
std::vector<Result> searchinparts(std::FILE* rom, std::int32_t size, const RomOpener& reopen, std::size_t parts,
                                  const Search& search)
{
    std::vector<std::FILE*> streams{rom};
    while (streams.size() < parts && reopen) {
        std::FILE* const stream = reopen();
        if (stream == nullptr) {
            break;
        }
        streams.push_back(stream);
    }
    const std::int64_t offsets = size > 1 ? size - 1 : 0;
    const auto start = [&streams, offsets](std::size_t k) {
        return static_cast<std::int32_t>(offsets * static_cast<std::int64_t>(k) /
                                         static_cast<std::int64_t>(streams.size()));
    };
    std::vector<Result> results(streams.size());
    const auto searchpart = [&](std::size_t k) { results[k] = search(streams[k], start(k), start(k + 1)); };
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < streams.size(); ++k) {
        threads.emplace_back(searchpart, k);
    }
    searchpart(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t k = 1; k < streams.size(); ++k) {
        std::fclose(streams[k]);
    }
    return results;
}
