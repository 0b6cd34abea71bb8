#include "runtool.h"

#include <windows.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>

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
        // Backslashes are special only before a quote, so a run there is doubled and one more
        // added to escape the quote: two backslashes and a quote become five backslashes and a
        // quote. Before any other character the run stays as it is.
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    // The closing quote comes next, so a trailing run is doubled too; otherwise an argument ending
    // in a backslash would escape that quote.
    text.append(2 * backslashes, '\\');
    return text + "\"";
}

struct Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        // CreateFileA reports failure as INVALID_HANDLE_VALUE, while a handle can also be null, so
        // neither reaches CloseHandle.
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) {
            CloseHandle(handle);
        }
    }
};

} // namespace

const char kPauseText[] = "<pause>\n";

RunResult runtool(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
                  const RunOptions& options)
{
    if (options.input == Input::pipe || options.outputfull) {
        throw std::runtime_error("an input pipe and a full output are POSIX fixtures");
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle reader, writer, errorreader, errorwriter, input;
    if (!CreatePipe(&reader.handle, &writer.handle, &inherit, 0) ||
        !SetHandleInformation(reader.handle, HANDLE_FLAG_INHERIT, 0) ||
        !CreatePipe(&errorreader.handle, &errorwriter.handle, &inherit, 0) ||
        !SetHandleInformation(errorreader.handle, HANDLE_FLAG_INHERIT, 0)) {
        throw std::runtime_error("CreatePipe failed");
    }
    if (options.input == Input::atend) {
        input.handle =
            CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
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
    startup.hStdError = errorwriter.handle;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, directory.c_str(), &startup,
                        &process)) {
        throw std::runtime_error("CreateProcess failed for " + command);
    }
    CloseHandle(process.hThread);
    CloseHandle(writer.handle);
    writer.handle = INVALID_HANDLE_VALUE;
    CloseHandle(errorwriter.handle);
    errorwriter.handle = INVALID_HANDLE_VALUE;

    // Standard error beside standard output, so that neither pipe fills
    // while the other is read.
    const auto readall = [](HANDLE from) {
        std::string text;
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0) {
            text.append(chunk, got);
        }
        return text;
    };
    std::string rawerrors;
    std::thread errorsreader([&] { rawerrors = readall(errorreader.handle); });
    std::string raw = readall(reader.handle);
    errorsreader.join();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);

    RunResult result;
    result.status = static_cast<int>(code);
    result.errors = unixlines(rawerrors);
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
        // Only a carriage return directly before a line feed is dropped: "a\r\nb" becomes "a\nb",
        // while a lone one stays in the text and shows up in comparisons.
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            continue;
        }
        lines += text[k];
    }
    return lines;
}

namespace {

// Scratch directories that hold links made by the host.
std::set<std::string> hostlinked;

bool present(const std::string& path)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

// The host path of a Windows path, from wine, quoted as an argument of a host
// program.
std::string hostpath(const std::string& path)
{
    using unixname = char*(CDECL*)(LPCWSTR);
    const auto hostname = reinterpret_cast<unixname>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (hostname == nullptr) {
        throw std::runtime_error("this fixture needs wine");
    }
    // The length -1 makes the count include the terminating null, so the buffer has room for it
    // when the second call converts.
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
    char* host = hostname(wide.c_str());
    if (host == nullptr) {
        throw std::runtime_error("no host path for " + path);
    }
    const std::string result = host;
    // The name is copied into result first, because this frees the buffer it came in.
    HeapFree(GetProcessHeap(), 0, host);
    return quoted(result);
}

// Runs a program of the host, which wine starts as it would a Windows one,
// until `path` is `wanted` (present or gone): wine reports no exit status of
// a host program.
void runhost(const std::string& command, const std::string& path, bool wanted)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = command;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("cannot start " + command);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Looks up to 500 times, 10 ms apart, so a host program that fails costs about five seconds
    // before the test fails.
    for (int k = 0; k < 500 && present(path) != wanted; ++k) {
        Sleep(10);
    }
    EXPECT_EQ(present(path), wanted) << command;
}

// Under wine the fixtures are devices of the host, behind a symbolic link
// that the host's ln makes. Wine cannot look into such a link, nor remove it.
void linkhost(const std::string& path, const char* target)
{
    runhost("Z:\\bin\\ln -s " + std::string(target) + " " + hostpath(path), path, true);
    // Stored as text, so removetree finds the folder only when it is given the same spelling of
    // the path.
    hostlinked.insert(std::filesystem::path(path).parent_path().string());
}

} // namespace

void ToolTest::makeunwritable(const std::string& name) const { linkhost(path(name), "/dev/full"); }

// Reading /proc/self/mem at offset 0 fails with an I/O error.
void ToolTest::makeunreadable(const std::string& name) const { linkhost(path(name), "/proc/self/mem"); }

void removetree(const std::string& directory)
{
    // erase both tests for the folder and forgets it, as it returns how many entries it removed.
    if (hostlinked.erase(directory) != 0) {
        runhost("Z:\\bin\\rm -rf " + hostpath(directory), directory, false);
        return;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, error)) {
        // Read-only files cannot be removed here.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(directory, error);
}
