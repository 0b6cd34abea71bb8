// The tests of the searches along every path of their first look: a test
// parameterized by the path, skipped (and saying so) where this build or
// this processor lacks it, and the ways that each takes the ROM: blocks
// that put windows across their borders, in one part or several.
#pragma once

#include "look/romparts.h"
#include "look/simdpaths.h"
#include "runtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

inline const auto kEveryPath = ::testing::Values(SimdPath::plain, SimdPath::sse2, SimdPath::avx2, SimdPath::avx512);

inline std::string pathname(const ::testing::TestParamInfo<SimdPath>& info) { return simdname(info.param); }

inline void PrintTo(SimdPath path, std::ostream* out) { *out << simdname(path); }

// Skips the test when this build has no `path` on this processor.
#define SKIP_WITHOUT_PATH(path)                                                                                     \
    do {                                                                                                            \
        const std::vector<SimdPath> built = simdpaths();                                                            \
        if (std::find(built.begin(), built.end(), (path)) == built.end()) {                                         \
            GTEST_SKIP() << "this build has no " << simdname(path) << " path on this processor";                    \
        }                                                                                                           \
    } while (false)

class EveryPath : public ToolTest, public ::testing::WithParamInterface<SimdPath> {
protected:
    void SetUp() override { SKIP_WITHOUT_PATH(GetParam()); }

    // The ways along this test's path: each block size in each number of parts.
    std::vector<SearchWays> ways(const std::vector<std::size_t>& blocks, const std::vector<std::size_t>& parts) const
    {
        std::vector<SearchWays> all;
        for (const std::size_t block : blocks) {
            for (const std::size_t part : parts) {
                all.push_back({block, part, GetParam()});
            }
        }
        return all;
    }
};
