#include "platform.h"

#include <windows.h>

#include <cstdlib>

// The MinGW-w64 runtime expands wildcards in the command line before main
// only when the program asks for it. Defined here, beside expandarguments,
// so that every program that calls it links it. The programs' manifest makes
// UTF-8 the active code page, so the arguments and the names that wildcards
// expand to arrive in UTF-8.
extern "C" {
extern int _dowildcard;
int _dowildcard = -1;
}

namespace {

constexpr char kPauseCommand[] = "PAUSE";

// The console's output code page before the run; 0 while it is unchanged.
UINT savedcodepage = 0;

void restorecodepage()
{
    if (savedcodepage != 0) {
        SetConsoleOutputCP(savedcodepage);
    }
}

// Ctrl-C and closing the window end the process without its exit handlers.
BOOL WINAPI onbreak(DWORD /*event*/)
{
    restorecodepage();
    return FALSE;
}

} // namespace

void startconsole()
{
    // 0: no console, as with output into a pipe, which just gets the bytes.
    const UINT codepage = GetConsoleOutputCP();
    if (codepage == 0 || codepage == CP_UTF8 || SetConsoleOutputCP(CP_UTF8) == 0) {
        return;
    }
    savedcodepage = codepage;
    std::atexit(restorecodepage);
    SetConsoleCtrlHandler(onbreak, TRUE);
}

std::vector<std::string> expandarguments(int argc, char** argv) { return {argv, argv + argc}; }

void pausekey()
{
    std::fflush(stdout);
    (void)std::system(kPauseCommand);
}

// fopen refuses directories here by itself.
std::FILE* openfile(const char* name, const char* mode) { return std::fopen(name, mode); }

bool seekto(std::FILE* file, std::int64_t offset) { return _fseeki64(file, offset, SEEK_SET) == 0; }

std::int64_t filesize(std::FILE* file)
{
    if (_fseeki64(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const std::int64_t size = _ftelli64(file);
    std::rewind(file);
    return size;
}
