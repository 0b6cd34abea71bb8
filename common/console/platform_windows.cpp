#include "console/platform.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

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
Outcome<std::FILE*, FileProblem> openfile(const char* name, const char* mode)
{
    std::FILE* file = std::fopen(name, mode);
    if (file != nullptr) {
        return {FileProblem::none, file};
    }
    return {errno == ENOENT ? FileProblem::missing : FileProblem::unreadable, nullptr};
}

bool outputisterminal() { return false; }

// The active code page is UTF-8 (the programs' manifest): so are the A calls' names.
std::string workingfolder()
{
    const DWORD length = GetCurrentDirectoryA(0, nullptr);
    std::string path(length, '\0');
    if (length == 0 || GetCurrentDirectoryA(length, path.data()) != length - 1) {
        return {};
    }
    path.resize(length - 1);
    return path;
}

std::string systemlines(const std::string& text)
{
    std::string lines;
    for (const char c : text) {
        if (c == '\n') {
            lines += '\r';
        }
        lines += c;
    }
    return lines;
}

Outcome<Done> seekto(std::FILE* file, std::int64_t offset) { return doneif(_fseeki64(file, offset, SEEK_SET) == 0); }

Outcome<std::int64_t> recordedsize(std::FILE* file)
{
    struct _stati64 status {};
    if (_fstati64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return {Unexplained::failed, 0};
    }
    return {Unexplained::none, static_cast<std::int64_t>(status.st_size)};
}

Outcome<Done> resizefile(std::FILE* file, std::int64_t size)
{
    return doneif(std::fflush(file) == 0 && _chsize_s(_fileno(file), size) == 0);
}

Outcome<Done> replacefile(const std::string& name, const std::string& contents)
{
    // The manifest makes UTF-8 the code page of the narrow calls.
    std::string temporary;
    int descriptor = -1;
    for (int k = 0; descriptor < 0 && k < 100; ++k) {
        temporary = name + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(k) + ".tmp";
        descriptor = _open(temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (descriptor < 0 && errno != EEXIST) {
            return doneif(false);
        }
    }
    if (descriptor < 0) {
        return doneif(false);
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    bool written = file != nullptr && std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
                   std::fflush(file) == 0 && _commit(descriptor) == 0;
    written = (file != nullptr ? std::fclose(file) == 0 : _close(descriptor) == 0) && written;
    if (!written || MoveFileExA(temporary.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
        _unlink(temporary.c_str());
        return doneif(false);
    }
    return doneif(true);
}
