// A search of a ROM in parts at once: the offsets 0 to size - 2 cut into
// parts of about the same size, each searched on a thread of its own through
// a stream of its own, the first on the calling thread through the ROM's.
#pragma once

#include "console/platform.h"
#include "console/progress.h"
#include "look/romblocks.h"
#include "look/scan.h"
#include "look/wordlook.h"

#include <algorithm>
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

// Opens another stream of the ROM at its start.
using RomOpener = std::function<Outcome<std::FILE*>()>;

// search(stream, from, to) for each part, `parts` of them or as many as
// `reopen` opens streams for; their results in the order of the parts.
template <typename Result, typename Search>
std::vector<Result> searchinparts(std::FILE* rom, std::int32_t size, const RomOpener& reopen, std::size_t parts,
                                  const Search& search)
{
    std::vector<std::FILE*> streams{rom};
    while (streams.size() < parts && reopen) {
        const Outcome<std::FILE*> stream = reopen();
        if (!stream.ok()) {
            break;
        }
        streams.push_back(stream.value);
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

// The look at one part of the ROM (`size` bytes, read through `rom`, a
// stream of the part's own): every offset from `from` to before `to`, and
// `margin` offsets on either side within the ROM, each word of the set
// counted (into `counts` for the part's own offsets, not at all for the
// others) and visit(bytes, at) called for those that are no fill, `bytes`
// the blocks that hold `at`, with `behind` bytes before each offset kept.
template <typename Visit>
Outcome<Done, SearchProblem> lookatpart(std::FILE* rom, std::int32_t size, const WordLook& look, const SearchWays& ways,
                                        std::int32_t from, std::int32_t to, std::int32_t margin, std::size_t behind,
                                        std::vector<std::uint32_t>& counts, const Visit& visit)
{
    const std::int32_t first = std::max(from - margin, 0);
    const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{to} + margin, size - 1));
    const std::int32_t start = std::max(first - static_cast<std::int32_t>(behind), 0);
    if (!seekto(rom, start).ok()) {
        return {SearchProblem::unreadable, {}};
    }
    RomBlocks bytes(rom, std::min(ways.block, static_cast<std::size_t>(size) + 1), behind, start,
                    std::int64_t{last} + std::int64_t{kPaletteBytes});
    const auto visitat = [&bytes, &visit](const std::uint8_t* at) { visit(bytes, at); };
    std::vector<std::uint32_t> around(counts.size(), 0);
    for (std::int32_t p = first; p < last;) {
        if (!bytes.advance(p).ok()) {
            return {SearchProblem::unreadable, {}};
        }
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(last, bytes.endofwholewindows()));
        const std::int32_t ownend = std::clamp(to, p, end);
        const std::int32_t ownstart = std::clamp(from, p, ownend);
        look.look(ways.path, bytes.at(p), bytes.at(ownstart), around, visitat);
        look.look(ways.path, bytes.at(ownstart), bytes.at(ownend), counts, visitat);
        look.look(ways.path, bytes.at(ownend), bytes.at(end), around, visitat);
        p = end;
        showprogress(p - first, last - first);
    }
    return {SearchProblem::none, {}};
}

// The counts of the parts' words added up, and whether every part was read.
template <typename Part> Outcome<std::vector<std::uint32_t>, SearchProblem> addcounts(const std::vector<Part>& parts)
{
    std::vector<std::uint32_t> counts;
    for (const Part& part : parts) {
        if (!part.ok()) {
            return {SearchProblem::unreadable, {}};
        }
        counts.resize(std::max(counts.size(), part.value.counts.size()), 0);
        for (std::size_t w = 0; w < part.value.counts.size(); ++w) {
            counts[w] += part.value.counts[w];
        }
    }
    return {SearchProblem::none, counts};
}
