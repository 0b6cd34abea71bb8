#include "console/platform.h"

#include "console/texts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <climits>
#include <glob.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

namespace {

bool haswildcard(const std::string& argument) { return argument.find_first_of("*?") != std::string::npos; }

bool fileexists(const std::string& name)
{
    struct stat status {};
    return lstat(name.c_str(), &status) == 0;
}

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

// The terminal's settings while a key is awaited, for the signal handler.
termios savedterminal{};
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal that ends the process during the wait gives the terminal its
// settings back first.
void restoreterminal(int signal)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &savedterminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void waitforkey()
{
    if (tcgetattr(STDIN_FILENO, &savedterminal) != 0) {
        return;
    }
    struct sigaction handler {
    }, previous[std::size(kEndingSignals)];
    handler.sa_handler = restoreterminal;
    sigemptyset(&handler.sa_mask);
    for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
        sigaction(kEndingSignals[k], &handler, &previous[k]);
    }
    // One key without Enter and without echo; Ctrl-C counts as a key here.
    termios raw = savedterminal;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &savedterminal);
    for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
        sigaction(kEndingSignals[k], &previous[k], nullptr);
    }
}

} // namespace

void startconsole() {}

std::vector<std::string> expandarguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int k = 0; k < argc; ++k) {
        const std::string argument = argv[k];
        glob_t matches{};
        if (k > 0 && haswildcard(argument) && !fileexists(argument) &&
            glob(globpattern(argument).c_str(), 0, nullptr, &matches) == 0) {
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
    // Input that is no terminal belongs to whatever runs the tool (a script,
    // a loop reading names): nothing of it is taken.
    if (isatty(STDIN_FILENO) != 0) {
        waitforkey();
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

bool outputisterminal() { return isatty(STDOUT_FILENO) != 0; }

std::string workingfolder()
{
    std::vector<char> path(PATH_MAX);
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        path.resize(2 * path.size());
    }
    return path.data();
}

std::string systemlines(const std::string& text) { return text; }

Outcome<Done> seekto(std::FILE* file, std::int64_t offset)
{
    return doneif(fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0);
}

Outcome<std::int64_t> recordedsize(std::FILE* file)
{
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {Unexplained::failed, 0};
    }
    return {Unexplained::none, static_cast<std::int64_t>(status.st_size)};
}

Outcome<Done> resizefile(std::FILE* file, std::int64_t size)
{
    return doneif(std::fflush(file) == 0 && ftruncate(fileno(file), static_cast<off_t>(size)) == 0);
}

Outcome<std::FILE*, FileProblem> openfile(const char* name, const char* mode)
{
    // Opened without waiting, so that a named pipe with no writer (or a
    // device) does not hold the run up: the callers refuse anything but a
    // regular file by its size. Reads and writes wait again as usual.
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = update ? O_RDWR : O_RDONLY;
    if (mode[0] == 'w') {
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    } else if (mode[0] == 'a') {
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    }
    constexpr mode_t kNewFile = 0666;
    const int descriptor = open(name, flags | O_NONBLOCK | O_CLOEXEC, kNewFile);
    if (descriptor < 0) {
        return {errno == ENOENT ? FileProblem::missing : errno == EISDIR ? FileProblem::folder : FileProblem::unreadable,
                nullptr};
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(descriptor);
        return {FileProblem::folder, nullptr};
    }
    std::FILE* file = fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0 ? fdopen(descriptor, mode)
                                                                                             : nullptr;
    if (file == nullptr) {
        close(descriptor);
        return {FileProblem::unreadable, nullptr};
    }
    return {FileProblem::none, file};
}

Outcome<Done> replacefile(const std::string& name, const std::string& contents)
{
    std::vector<char> temporary(name.begin(), name.end());
    for (const char c : std::string(".XXXXXX")) {
        temporary.push_back(c);
    }
    temporary.push_back('\0');
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return doneif(false);
    }
    // mkstemp makes a file for its owner alone; the palette gets the
    // permissions that a new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    std::FILE* file = fdopen(descriptor, "wb");
    bool written = file != nullptr && fchmod(descriptor, 0666 & ~mask) == 0 &&
                   std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
                   std::fflush(file) == 0 && fsync(descriptor) == 0;
    written = (file != nullptr ? std::fclose(file) == 0 : close(descriptor) == 0) && written;
    if (!written || std::rename(temporary.data(), name.c_str()) != 0) {
        unlink(temporary.data());
        return doneif(false);
    }
    return doneif(true);
}
