// The floors under kestrel's ROM scan: reads the ROM through read calls into
// an aligned buffer, block by block, and does nothing else (the read-only
// floor, which no scan that reads the file can beat), or finds every place of
// one byte in each block with memchr (the one-byte-key floor, how fast a scan
// keyed on one byte could be). The benchmark measures kestrel against the
// fastest block size of each.
//   floorscan ROMFILE BYTE [BLOCK]    prints how often BYTE occurs
//   floorscan ROMFILE read [BLOCK]    prints how many bytes were read
// BLOCK in bytes, 256 KiB if not given.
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
        std::fputs("usage: floorscan ROMFILE BYTE|read [BLOCK]\n", stderr);
        return 2;
    }
    const std::size_t blocksize = argc == 4 ? std::strtoul(argv[3], nullptr, 0) : kDefaultBlock;
    const int file = open(argv[1], O_RDONLY);
    if (file < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const bool readonly = std::strcmp(argv[2], "read") == 0;
    const int byte = readonly ? 0 : static_cast<int>(std::strtol(argv[2], nullptr, 0));
    auto* block = static_cast<unsigned char*>(std::aligned_alloc(kAlign, (blocksize + kAlign - 1) / kAlign * kAlign));
    long found = 0;
    for (ssize_t got; (got = read(file, block, blocksize)) > 0;) {
        if (readonly) {
            found += got;
            continue;
        }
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
