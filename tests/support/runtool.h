// Running the built tools as a user would: in a directory of the test's own,
// with standard input at its end, collecting standard output and the exit
// status. One interface, with a POSIX and a Windows implementation.
#pragma once

#include "paletteimage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

struct RunResult {
    int status = -1;
    // Standard output with "\n" line ends; on Windows every line end must
    // have been "\r\n", which the run checks. A pause of the stop sequences
    // at the end is shown as kPauseText.
    std::string output;
    // Standard error, where the tools write their notes, with "\n" line ends.
    std::string errors;
    // With Input::pipe: what the tool left unread of its input.
    std::string unread;
};

enum class Input {
    atend,  // standard input is an empty file
    closed, // standard input is not open at all
    pipe,   // POSIX: standard input is a pipe that holds RunOptions::inputbytes
};

struct RunOptions {
    Input input = Input::atend;
    // Where the tests run as root: run the tool without the privileges that
    // override file permissions, so that a read-only file stays read-only.
    bool permissionshold = false;
    // POSIX: the largest file the tool may write, as on a disk that is full
    // once a file reaches that size; 0 for no limit.
    long filesizelimit = 0;
    std::string inputbytes;
    // POSIX: standard output goes to a full disk (/dev/full) instead of the result.
    bool outputfull = false;
};

inline RunOptions withinput(Input input)
{
    RunOptions options;
    options.input = input;
    return options;
}

inline RunOptions permissionsholding()
{
    RunOptions options;
    options.permissionshold = true;
    return options;
}

RunResult runtool(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
                  const RunOptions& options = {});

// How a program's name is typed on the system the tests run on.
#if defined(_WIN32)
inline const std::string kExe = ".exe";
#else
inline const std::string kExe;
#endif

// What a pause of the stop sequences leaves in RunResult::output: on POSIX
// the prompt itself; on Windows the command processor's prompt, whose words
// differ between versions, stands for it.
extern const char kPauseText[];

// A fresh, empty working directory for each test, removed afterwards.
class ToolTest : public ::testing::Test {
protected:
    ToolTest();
    ~ToolTest() override;

public:
    std::string path(const std::string& name) const;
    void write(const std::string& name, const Bytes& bytes) const { writefile(path(name), bytes); }
    Bytes read(const std::string& name) const { return readfile(path(name)); }
    bool exists(const std::string& name) const;
    // The names of the files and folders in the working directory.
    std::set<std::string> files() const;
    // A text file the tools wrote, with "\n" line ends (checked as for output).
    std::string text(const std::string& name) const;
    RunResult run(const std::string& program, const std::vector<std::string>& arguments,
                  const RunOptions& options = {}) const
    {
        return runtool(program, arguments, directory_, options);
    }
    const std::string& directory() const { return directory_; }

    void makedirectory(const std::string& name) const;
    void makereadonly(const std::string& name) const;
    // `name` becomes a file whose writes fail as on a full disk.
    void makeunwritable(const std::string& name) const;
    // `name` becomes a file that opens, but whose reads fail with an error.
    void makeunreadable(const std::string& name) const;

private:
    std::string directory_;
};

// The folder `kind` ("palettes", "states") of the files that other programs
// made, kept beside the checkout: the one that TINT_ORIGIN names, else the
// one these tests were built from. Tests skip when it is absent.
std::filesystem::path otherprogramsfiles(const std::string& kind);

// Removes a scratch directory with everything a test made in it.
void removetree(const std::string& directory);

// Converts the platform's line ends to "\n", failing the test on a "\n" that
// is not the platform's line end.
std::string unixlines(const std::string& text);
