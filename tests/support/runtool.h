// Running the built tools as a user would: in a directory of the test's own,
// with standard input at its end, collecting standard output and the exit
// status.
#pragma once

#include "paletteimage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct RunResult {
    int status = -1;
    std::string output;
};

enum class Input {
    atend,  // standard input is an empty file
    closed, // standard input is not open at all
};

struct RunOptions {
    Input input = Input::atend;
    // Run as an unprivileged user when the tests run as root, so that file
    // permissions hold for the tool.
    bool unprivileged = false;
};

RunResult runtool(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& directory, const RunOptions& options = {});

// A fresh, empty working directory for each test, removed afterwards.
class ToolTest : public ::testing::Test {
protected:
    ToolTest();
    ~ToolTest() override;

    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    void write(const std::string& name, const Bytes& bytes) const { writefile(path(name), bytes); }
    Bytes read(const std::string& name) const { return readfile(path(name)); }
    bool exists(const std::string& name) const;
    std::string text(const std::string& name) const;
    RunResult run(const std::string& program, const std::vector<std::string>& arguments,
                  const RunOptions& options = {}) const
    {
        return runtool(program, arguments, directory_, options);
    }
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
};

// The text of the stop sequences' pause as the tools print it here.
extern const char kPauseText[];
