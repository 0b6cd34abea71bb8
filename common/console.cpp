#include "console.h"

#include "colour.h"
#include "platform.h"
#include "texts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// A hexadecimal argument counts up to its 20th character, marker included.
constexpr std::size_t kHexDigitsRead = 19;

} // namespace

void printbanner(const char* title, int rulelength)
{
    std::printf("%s presents: %s %s %s\n", kMaker, title, kVersion, kAttribution);
    std::printf("go to %s for the latest updates\n", kWebAddress);
    for (int k = 0; k < rulelength; ++k) {
        std::fputc('-', stdout);
    }
    std::fputs("\n\n", stdout);
}

std::vector<std::string> startprogram(int argc, char** argv, const ToolFrame& frame)
{
    startconsole();
    std::vector<std::string> arguments = expandarguments(argc, argv);
    printbanner(frame.title, frame.rulelength);
    if (arguments.size() < frame.arguments + 1) {
        stopprogram(frame.usage);
    }
    return arguments;
}

void stopprogram(const char* text, const char* more)
{
    std::fputs(text, stdout);
    if (more != nullptr) {
        std::fputs(more, stdout);
    }
    pausekey();
    std::exit(EXIT_FAILURE);
}

void quitprogram(const char* text) { stopprogram(text, kTerminateLine); }

void ladebalken(int count)
{
    for (int k = 0; k < count; ++k) {
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}

std::uint8_t readbyte(std::FILE* file, const char* failure)
{
    std::uint8_t byte = 0;
    if (!getbyte(file, byte)) {
        quitprogram(failure);
    }
    return byte;
}

void printbinary(int byte)
{
    for (int bit = 7; bit >= 0; --bit) {
        std::fputc(testbit(bit, byte) != 0 ? '1' : '0', stdout);
    }
}

std::int64_t readoffset(const char* text)
{
    const char marker = text[0];
    if (marker != 'x' && marker != 'h' && marker != '$') {
        return std::strtoll(text, nullptr, 10);
    }
    char digits[kHexDigitsRead + 1] = {};
    std::strncpy(digits, text + 1, kHexDigitsRead);
    const std::int64_t offset = std::strtoll(digits, nullptr, 16);
    std::fputs("Offset-conversion done.\n", stdout);
    return offset;
}

std::int32_t checkoffset(std::int64_t offset)
{
    if (offset < std::numeric_limits<std::int32_t>::min() || offset > std::numeric_limits<std::int32_t>::max()) {
        quitprogram(kOffsetTooLarge);
    }
    if (offset < 0) {
        quitprogram(kOffsetNegative);
    }
    return static_cast<std::int32_t>(offset);
}
