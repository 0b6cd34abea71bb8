/*
 * Handles wildcards, the closing key press and file access through POSIX calls. Arguments pass
 * from haswildcard through globpattern to glob, and stay as typed when nothing matches. The key
 * press is read straight from the descriptor, past stdio, so pausekey flushes its prompt first.
 */
#include "platform.h"

#include <cerrno>
#include <glob.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char kPausePrompt[] = "Press any key to end the program . . . ";

bool haswildcard(const std::string& argument) { return argument.find_first_of("*?") != std::string::npos; }

// Only * and ? are wildcards on the command line: escape what glob(3) would
// also take as special.
std::string globpattern(const std::string& argument)
{
    std::string pattern;
    for (const char c : argument) {
        if (c == '[' || c == ']' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

void readonekey()
{
    unsigned char key = 0;
    termios saved{};
    // Input from a pipe or file has no terminal modes to change: one byte, or the end of the
    // input, is enough to go on.
    if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &saved) != 0) {
        (void)!read(STDIN_FILENO, &key, 1);
        return;
    }
    // One key without Enter and without echo; Ctrl-C counts as a key here, so
    // the terminal is always restored.
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    // With VMIN 1 and VTIME 0 the read waits without a time limit until one byte is there.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    (void)!read(STDIN_FILENO, &key, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

} // namespace

void startconsole() {}

std::vector<std::string> expandarguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int k = 0; k < argc; ++k) {
        const std::string argument = argv[k];
        glob_t matches{};
        // Argument 0, the program's name, is never expanded. glob returns nonzero when nothing
        // matches, so an unmatched *.bin is passed on literally.
        if (k > 0 && haswildcard(argument) && glob(globpattern(argument).c_str(), 0, nullptr, &matches) == 0) {
            // The strings are built from gl_pathv here, before globfree releases it.
            arguments.insert(arguments.end(), matches.gl_pathv, matches.gl_pathv + matches.gl_pathc);
        } else {
            arguments.push_back(argument);
        }
        globfree(&matches);
    }
    return arguments;
}

void pausekey()
{
    std::fputs(kPausePrompt, stdout);
    std::fflush(stdout);
    readonekey();
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

bool seekto(std::FILE* file, std::int64_t offset) { return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0; }

std::int64_t filesize(std::FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const std::int64_t size = ftello(file);
    std::rewind(file);
    return size;
}

std::FILE* openfile(const char* name, const char* mode)
{
    std::FILE* file = std::fopen(name, mode);
    struct stat status {};
    // fopen can open a directory for reading, so the open stream itself is checked.
    if (file != nullptr && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        // Set after fclose, which may change errno; readwholefile reads it to tell a missing file
        // from other failures.
        errno = EISDIR;
        return nullptr;
    }
    return file;
}
