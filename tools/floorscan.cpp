// The floor under kestrel's ROM scan: reads the ROM through read calls into an
// aligned buffer, block by block, and finds every place of one byte in each
// block with memchr, and does nothing else. A scan that reads the file and
// keys its search on one byte cannot be faster; the benchmark measures
// kestrel against it.
//   floorscan ROMFILE BYTE    prints how often BYTE occurs
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 18;
constexpr std::size_t kAlign = 64;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: floorscan ROMFILE BYTE\n", stderr);
        return 2;
    }
    const int file = open(argv[1], O_RDONLY);
    if (file < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const int byte = static_cast<int>(std::strtol(argv[2], nullptr, 0));
    auto* block = static_cast<unsigned char*>(std::aligned_alloc(kAlign, kBlock));
    long found = 0;
    for (ssize_t got; (got = read(file, block, kBlock)) > 0;) {
        const unsigned char* end = block + got;
        for (const unsigned char* at = block; (at = static_cast<const unsigned char*>(
                                                   std::memchr(at, byte, static_cast<std::size_t>(end - at)))) != nullptr;
             ++at) {
            ++found;
        }
    }
    std::printf("%ld\n", found);
    std::free(block);
    close(file);
    return 0;
}
