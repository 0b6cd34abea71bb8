// The parts of the test support that are the same everywhere.
#include "runtool.h"

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

ToolTest::ToolTest()
{
    std::random_device random;
    for (;;) {
        const fs::path candidate = fs::temp_directory_path() / ("tinttest-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            directory_ = candidate.string();
            break;
        }
    }
}

ToolTest::~ToolTest() { removetree(directory_); }

std::string ToolTest::path(const std::string& name) const { return (fs::path(directory_) / name).string(); }

bool ToolTest::exists(const std::string& name) const
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path(name), error));
}

std::string ToolTest::text(const std::string& name) const
{
    const Bytes bytes = read(name);
    return unixlines(std::string(bytes.begin(), bytes.end()));
}

void ToolTest::makedirectory(const std::string& name) const { fs::create_directory(path(name)); }

void ToolTest::makereadonly(const std::string& name) const
{
    fs::permissions(path(name), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}
