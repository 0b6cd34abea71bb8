// The benchmark's timer of the screen's redraw: each state given is read
// once, then its screen redrawn `runs` times; prints, a line a state, the
// best and the median time of one redraw in milliseconds.
//
// Usage: redrawscreen RUNS STATE...
#include "console/platform.h"
#include "formats/colourmemory.h"
#include "formats/screen/renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: redrawscreen RUNS STATE...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    for (int k = 2; k < argc; ++k) {
        const Outcome<std::string, FileProblem> file = readwholefile(argv[k], kLargestState);
        if (!file.ok()) {
            std::printf("%s: no file\n", argv[k]);
            continue;
        }
        const Outcome<ColourMemory, MemoryProblem> memory = readcolourmemory(argv[k], file.value);
        if (!memory.ok() || !memory.value.screen) {
            std::printf("%s: no screen\n", argv[k]);
            continue;
        }
        std::vector<double> times;
        std::size_t pixels = 0;
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const RenderedScreen screen = renderscreen(*memory.value.screen);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            pixels += screen.pixels.size();
        }
        std::sort(times.begin(), times.end());
        std::printf("%s %.2f %.2f %zu\n", argv[k], times.front(), times[times.size() / 2], pixels / times.size());
    }
    return 0;
}
