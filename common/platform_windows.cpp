#include "platform.h"

#include <cstdlib>

// The MinGW-w64 runtime expands wildcards in the command line before main
// only when the program asks for it. Defined here, beside expandarguments,
// so that every program that calls it links it.
extern "C" {
extern int _dowildcard;
int _dowildcard = -1;
}

namespace {

constexpr char kPauseCommand[] = "PAUSE";

} // namespace

std::vector<std::string> expandarguments(int argc, char** argv) { return {argv, argv + argc}; }

void pausekey()
{
    std::fflush(stdout);
    (void)std::system(kPauseCommand);
}

// fopen refuses directories here by itself.
std::FILE* openfile(const char* name, const char* mode) { return std::fopen(name, mode); }
