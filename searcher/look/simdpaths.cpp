/*
 * Tests which search paths can run here, and derives from that list both the printed names and the
 * choice made through TINT_SIMD. simdnames() and chosensimdpath() each start from simdpaths(), so
 * a path the processor lacks is neither listed nor accepted by name.
 */
#include "look/simdpaths.h"

#include "look/simdtarget.h"

#include <cstdlib>
#include <iterator>

namespace {

#if defined(__wasm_simd128__)
// Indexed by the value of SimdPath, so the order must follow the enum; here the sse2 path answers
// to simd128, in TINT_SIMD too.
constexpr const char* kNames[] = {"plain", "simd128", "avx2", "avx512"};
#else
constexpr const char* kNames[] = {"plain", "sse2", "avx2", "avx512"};
#endif

#if TINT_AVX
bool processorhas(SimdPath path)
{
    __builtin_cpu_init();
    switch (path) {
    case SimdPath::avx512:
        // TINT_AVX512_TARGET compiles for all three sets, so one missing rules the path out.
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
               __builtin_cpu_supports("avx512vbmi") != 0;
    case SimdPath::avx2:
        return __builtin_cpu_supports("avx2") != 0;
    case SimdPath::sse2:
    case SimdPath::plain:
        break;
    }
    return true;
}
#elif TINT_VECTORS
// WebAssembly's 128-bit vectors: a module built with them runs only where the
// browser has them.
constexpr bool processorhas(SimdPath path) { return path == SimdPath::sse2; }
#endif

} // namespace

std::vector<SimdPath> simdpaths()
{
    std::vector<SimdPath> paths{SimdPath::plain};
#if TINT_VECTORS
    // Slowest to fastest: chosensimdpath() takes the last as its default.
    for (const SimdPath path : {SimdPath::sse2, SimdPath::avx2, SimdPath::avx512}) {
        if (processorhas(path)) {
            paths.push_back(path);
        }
    }
#endif
    return paths;
}

const char* simdname(SimdPath path) { return kNames[static_cast<std::size_t>(path)]; }

std::string simdnames()
{
    const std::vector<SimdPath> paths = simdpaths();
    std::string names;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        // Three paths give "plain, sse2 and avx2", two give "plain and sse2".
        names += (k == 0 ? "" : k + 1 == paths.size() ? " and " : ", ") + std::string(simdname(paths[k]));
    }
    return names;
}

Outcome<SimdChoice> chosensimdpath()
{
    const std::vector<SimdPath> paths = simdpaths();
    const char* asked = std::getenv("TINT_SIMD");
    if (asked == nullptr) {
        return {Unexplained::none, {paths.back(), {}}};
    }
    for (const SimdPath path : paths) {
        if (std::string(asked) == simdname(path)) {
            return {Unexplained::none, {path, asked}};
        }
    }
    // Also reached by a known name whose path is not in the list, such as avx512 on a processor
    // without it.
    return {Unexplained::failed, {SimdPath::plain, asked}};
}
