#include "runtool.h"

#include <windows.h>

#include <stdexcept>

namespace {

// The command processor's prompt begins so on Windows and under wine alike.
constexpr char kPausePrompt[] = "Press any key to continue";

// Quotes an argument as the runtime's command-line parser takes it apart.
std::string quoted(const std::string& argument)
{
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, '\\');
    return text + "\"";
}

struct Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) {
            CloseHandle(handle);
        }
    }
};

} // namespace

const char kPauseText[] = "<pause>\n";

struct FixtureHold {
    Handle file;
};

RunResult runtool(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& directory, const RunOptions& options)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle reader, writer, input;
    if (!CreatePipe(&reader.handle, &writer.handle, &inherit, 0) ||
        !SetHandleInformation(reader.handle, HANDLE_FLAG_INHERIT, 0)) {
        throw std::runtime_error("CreatePipe failed");
    }
    if (options.input == Input::atend) {
        input.handle = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                   nullptr);
    }
    std::string command = quoted(program);
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = options.input == Input::atend ? input.handle : nullptr;
    startup.hStdOutput = writer.handle;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, directory.c_str(), &startup,
                        &process)) {
        throw std::runtime_error("CreateProcess failed for " + command);
    }
    CloseHandle(process.hThread);
    CloseHandle(writer.handle);
    writer.handle = INVALID_HANDLE_VALUE;

    std::string raw;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(reader.handle, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        raw.append(chunk, got);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);

    RunResult result;
    result.status = static_cast<int>(code);
    const std::size_t pause = raw.rfind(kPausePrompt);
    if (pause != std::string::npos) {
        raw.erase(pause);
        result.output = unixlines(raw) + kPauseText;
    } else {
        result.output = unixlines(raw);
    }
    return result;
}

std::string unixlines(const std::string& text)
{
    std::string lines;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\n') {
            EXPECT_TRUE(k > 0 && text[k - 1] == '\r') << "a line feed without carriage return at " << k;
        }
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            continue;
        }
        lines += text[k];
    }
    return lines;
}

namespace {

// A file whose whole range is locked by the test: the tools can open it, but
// each read or write of it fails.
std::shared_ptr<FixtureHold> lockedfile(const std::string& path)
{
    writefile(path, Bytes(4096, 0x42));
    auto hold = std::make_shared<FixtureHold>();
    hold->file.handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    0, nullptr);
    OVERLAPPED whole{};
    EXPECT_NE(hold->file.handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LockFileEx(hold->file.handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                           MAXDWORD, &whole));
    return hold;
}

} // namespace

void ToolTest::makeunwritable(const std::string& name) { holds_.push_back(lockedfile(path(name))); }

void ToolTest::makeunreadable(const std::string& name) { holds_.push_back(lockedfile(path(name))); }
