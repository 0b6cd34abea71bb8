#include "runtool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

#if defined(__linux__)
// Root passes every permission check on files through these capabilities.
// Taken out of the bounding and the inheritable set, they are not given to
// the program that the child then starts: it is still root and still owns
// the test's files and enters the folders on the way to them, but meets the
// permissions of a file as its owner would.
constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool dropoverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, sets) != 0) {
        return false;
    }
    for (const int capability : kOverrides) {
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) {
            return false;
        }
        sets[CAP_TO_INDEX(capability)].inheritable &= ~CAP_TO_MASK(capability);
    }
    // Lowering the inheritable set takes the capabilities out of the ambient set too.
    return syscall(SYS_capset, &header, sets) == 0;
}
#else
// Elsewhere permissions hold for the tools as for any user.
bool dropoverrides() { return true; }
#endif

[[noreturn]] void startchild(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory, const RunOptions& options, int output, int errors,
                             int input)
{
    dup2(errors, STDERR_FILENO);
    close(errors);
    if (options.outputfull) {
        close(output);
        output = open("/dev/full", O_WRONLY);
    }
    dup2(output, STDOUT_FILENO);
    close(output);
    if (options.input == Input::closed) {
        close(STDIN_FILENO);
    } else if (options.input == Input::pipe) {
        dup2(input, STDIN_FILENO);
        close(input);
    } else {
        const int empty = open("/dev/null", O_RDONLY);
        dup2(empty, STDIN_FILENO);
        close(empty);
    }
    if (options.permissionshold && geteuid() == 0 && !dropoverrides()) {
        std::perror("cannot give up the capabilities that override file permissions");
        _exit(126);
    }
    if (options.filesizelimit > 0) {
        // Writes past the limit then fail with EFBIG instead of ending the process.
        const rlimit limit{static_cast<rlim_t>(options.filesizelimit), static_cast<rlim_t>(options.filesizelimit)};
        if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(126);
        }
    }
    if (chdir(directory.c_str()) != 0) {
        _exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

} // namespace

const char kPauseText[] = "Press any key to end the program . . . \n";

RunResult runtool(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
                  const RunOptions& options)
{
    int pipefds[2];
    int errorfds[2];
    int inputfds[2] = {-1, -1};
    if (pipe(pipefds) != 0 || pipe(errorfds) != 0 || (options.input == Input::pipe && pipe(inputfds) != 0)) {
        throw std::runtime_error("pipe failed");
    }
    if (options.input == Input::pipe) {
        // Less than a pipe's capacity: written whole before the tool starts.
        if (::write(inputfds[1], options.inputbytes.data(), options.inputbytes.size()) !=
            static_cast<ssize_t>(options.inputbytes.size())) {
            throw std::runtime_error("cannot fill the input pipe");
        }
        close(inputfds[1]);
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipefds[0]);
        close(errorfds[0]);
        startchild(program, arguments, directory, options, pipefds[1], errorfds[1], inputfds[0]);
    }
    close(pipefds[1]);
    close(errorfds[1]);
    RunResult result;
    char chunk[4096];
    // Both pipes at once, so that neither fills while the other is read.
    pollfd streams[] = {{pipefds[0], POLLIN, 0}, {errorfds[0], POLLIN, 0}};
    std::string* texts[] = {&result.output, &result.errors};
    for (int open = 2; open > 0;) {
        if (poll(streams, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("poll failed");
        }
        for (std::size_t k = 0; k < 2; ++k) {
            if (streams[k].fd < 0 || streams[k].revents == 0) {
                continue;
            }
            const ssize_t got = ::read(streams[k].fd, chunk, sizeof chunk);
            if (got > 0) {
                texts[k]->append(chunk, static_cast<std::size_t>(got));
                continue;
            }
            close(streams[k].fd);
            streams[k].fd = -1;
            --open;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (options.input == Input::pipe) {
        fcntl(inputfds[0], F_SETFL, O_NONBLOCK);
        for (ssize_t got; (got = ::read(inputfds[0], chunk, sizeof chunk)) > 0;) {
            result.unread.append(chunk, static_cast<std::size_t>(got));
        }
        close(inputfds[0]);
    }
    return result;
}

std::string unixlines(const std::string& text) { return text; }

void removetree(const std::string& directory)
{
    std::error_code error;
    std::filesystem::remove_all(directory, error);
}

void ToolTest::makeunwritable(const std::string& name) const { ASSERT_EQ(symlink("/dev/full", path(name).c_str()), 0); }

void ToolTest::makeunreadable(const std::string& name) const
{
    // Reading /proc/self/mem at offset 0 fails with an I/O error.
    ASSERT_EQ(symlink("/proc/self/mem", path(name).c_str()), 0);
}
