/*
 * Formats in two passes, the first only measuring, so that the string is allocated once at full
 * length.
 */
#include "console/texts.h"

#include <cstdarg>
#include <cstdio>

std::string textf(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    // A pass uses up its list, so measuring takes a copy.
    std::va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The terminating zero goes into the string's own last byte.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}
