// The parts of the test support that are the same everywhere.
#include "runtool.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// Names are UTF-8 here as in the tools; a plain conversion of a narrow string
// to a path would take the system's code page on Windows.
fs::path fspath(const std::string& name) { return fs::u8path(name); }

} // namespace

ToolTest::ToolTest()
{
    std::random_device random;
    for (;;) {
        const fs::path candidate = fs::temp_directory_path() / ("tinttest-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            directory_ = candidate.u8string();
            break;
        }
    }
}

ToolTest::~ToolTest() { removetree(directory_); }

std::string ToolTest::path(const std::string& name) const { return (fspath(directory_) / fspath(name)).u8string(); }

bool ToolTest::exists(const std::string& name) const
{
    std::error_code error;
    return fs::exists(fs::symlink_status(fspath(path(name)), error));
}

std::set<std::string> ToolTest::files() const
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fspath(directory_))) {
        names.insert(entry.path().filename().u8string());
    }
    return names;
}

std::string ToolTest::text(const std::string& name) const
{
    const Bytes bytes = read(name);
    return unixlines(std::string(bytes.begin(), bytes.end()));
}

void ToolTest::makedirectory(const std::string& name) const { fs::create_directory(fspath(path(name))); }

void ToolTest::makereadonly(const std::string& name) const
{
    fs::permissions(fspath(path(name)), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

fs::path otherprogramsfiles(const std::string& kind)
{
    const char* origin = std::getenv("TINT_ORIGIN");
    const fs::path checkout = origin != nullptr ? fspath(origin) : fspath(TINT_SOURCE_ROOT);
    return checkout.parent_path() / "shared" / "fixtures" / fspath(kind);
}
