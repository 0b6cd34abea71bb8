#include "platform.h"

namespace {

#if defined(_WIN32)
int seekfile(std::FILE* file, std::int64_t offset, int origin) { return _fseeki64(file, offset, origin); }
std::int64_t tellfile(std::FILE* file) { return _ftelli64(file); }
#else
int seekfile(std::FILE* file, std::int64_t offset, int origin)
{
    return fseeko(file, static_cast<off_t>(offset), origin);
}
std::int64_t tellfile(std::FILE* file) { return ftello(file); }
#endif

} // namespace

void seekto(std::FILE* file, std::int64_t offset) { seekfile(file, offset, SEEK_SET); }

std::int64_t filesize(std::FILE* file)
{
    if (seekfile(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const std::int64_t size = tellfile(file);
    std::rewind(file);
    return size;
}

bool closefile(std::FILE* file)
{
    const bool flushed = std::fflush(file) == 0;
    return std::fclose(file) == 0 && flushed;
}

bool getbyte(std::FILE* file, std::uint8_t& byte)
{
    const int c = std::fgetc(file);
    byte = static_cast<std::uint8_t>(c);
    return c != EOF || std::ferror(file) == 0;
}
