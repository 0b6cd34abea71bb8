// The parts of the platform layer that standard C++ gives everywhere.
#include "platform.h"

bool closefile(std::FILE* file)
{
    const bool flushed = std::fflush(file) == 0;
    return std::fclose(file) == 0 && flushed;
}

bool savefile(const char* name, const std::string& contents)
{
    std::FILE* file = openfile(name, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    return closefile(file) && written;
}

bool getbyte(std::FILE* file, std::uint8_t& byte)
{
    const int c = std::fgetc(file);
    byte = static_cast<std::uint8_t>(c);
    return c != EOF || std::ferror(file) == 0;
}
