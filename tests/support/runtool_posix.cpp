#include "runtool.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace {

constexpr uid_t kNobody = 65534;

[[noreturn]] void startchild(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory, const RunOptions& options, int output)
{
    dup2(output, STDOUT_FILENO);
    close(output);
    if (options.input == Input::closed) {
        close(STDIN_FILENO);
    } else {
        const int empty = open("/dev/null", O_RDONLY);
        dup2(empty, STDIN_FILENO);
        close(empty);
    }
    if (options.unprivileged && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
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
    if (pipe(pipefds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipefds[0]);
        startchild(program, arguments, directory, options, pipefds[1]);
    }
    close(pipefds[1]);
    RunResult result;
    char chunk[4096];
    for (ssize_t got; (got = ::read(pipefds[0], chunk, sizeof chunk)) > 0;) {
        result.output.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipefds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
