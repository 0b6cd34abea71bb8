// The console's output code page on Windows: UTF-8 while a tool runs, and the
// one it had before once the tool has ended, after an error pause as after a
// complete run. The tests share the console with the tools they start, so
// they must run in one (the build runs them in a pseudo-terminal's).
#include "runtool.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr UINT kBefore = 850;
constexpr UINT kUtf8 = 65001;
constexpr auto kPatience = std::chrono::seconds(10);

// A tool that shares this console: its standard handles are the console's.
class Console : public ToolTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(GetConsoleOutputCP(), 0u) << "no console: run these tests in one";
        ASSERT_NE(SetConsoleOutputCP(kBefore), 0);
    }
    void TearDown() override { CloseHandle(process_.hProcess); }

    void start(const std::string& arguments)
    {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string command = "\"" KESTREL_PATH "\" " + arguments;
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, directory().c_str(),
                                   &startup, &process_));
        CloseHandle(process_.hThread);
    }
    bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD finish() const
    {
        WaitForSingleObject(process_.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process_.hProcess, &status);
        return status;
    }
    // One key press and its release for the pause.
    static void presskey()
    {
        INPUT_RECORD keys[2] = {};
        for (int k = 0; k < 2; ++k) {
            keys[k].EventType = KEY_EVENT;
            keys[k].Event.KeyEvent.bKeyDown = k == 0;
            keys[k].Event.KeyEvent.wRepeatCount = 1;
            keys[k].Event.KeyEvent.wVirtualKeyCode = 'K';
            keys[k].Event.KeyEvent.uChar.AsciiChar = 'k';
        }
        DWORD written = 0;
        ASSERT_TRUE(WriteConsoleInputA(GetStdHandle(STD_INPUT_HANDLE), keys, 2, &written));
    }

private:
    PROCESS_INFORMATION process_{};
};

TEST_F(Console, IsUtf8DuringTheRunAndRestoredAfterAStop)
{
    start(""); // too few arguments: the usage, then the pause
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (GetConsoleOutputCP() != kUtf8 && running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(GetConsoleOutputCP(), kUtf8);
    // Keys until the pause has taken one and the tool has ended.
    while (running() && std::chrono::steady_clock::now() < deadline) {
        presskey();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(finish(), 1u);
    EXPECT_EQ(GetConsoleOutputCP(), kBefore);
}

TEST_F(Console, IsRestoredAfterACompleteRun)
{
    write("palette.bmp", palettebitmap(randompalette(3)));
    write("game.smc", Bytes(50, 0));
    start("game.smc");
    EXPECT_EQ(finish(), 0u);
    EXPECT_EQ(GetConsoleOutputCP(), kBefore);
}

} // namespace
