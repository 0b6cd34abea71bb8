// The floor under kestrel's ROM scan: reads the ROM through read calls into an
// aligned buffer, block by block, and finds every place of one byte in each
// block with memchr, and does nothing else. A scan that reads the file and
// keys its search on one byte cannot be faster; the benchmark measures
// kestrel against the fastest block size.
//   floorscan ROMFILE BYTE [BLOCK]    prints how often BYTE occurs; BLOCK in
//                                     bytes, 256 KiB if not given
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kDefaultBlock = std::size_t{1} << 18;
constexpr std::size_t kAlign = 64;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fputs("usage: floorscan ROMFILE BYTE [BLOCK]\n", stderr);
        return 2;
    }
    const std::size_t blocksize = argc == 4 ? std::strtoul(argv[3], nullptr, 0) : kDefaultBlock;
    const int file = open(argv[1], O_RDONLY);
    if (file < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const int byte = static_cast<int>(std::strtol(argv[2], nullptr, 0));
    auto* block = static_cast<unsigned char*>(std::aligned_alloc(kAlign, (blocksize + kAlign - 1) / kAlign * kAlign));
    long found = 0;
    for (ssize_t got; (got = read(file, block, blocksize)) > 0;) {
        const unsigned char* end = block + got;
        for (const unsigned char* at = block;
             (at = static_cast<const unsigned char*>(std::memchr(at, byte, static_cast<std::size_t>(end - at)))) !=
             nullptr;
             ++at) {
            ++found;
        }
    }
    std::printf("%ld\n", found);
    std::free(block);
    close(file);
    return 0;
}
