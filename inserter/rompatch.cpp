#include "rompatch.h"

#include "platform.h"

#include <algorithm>

namespace {

// Puts back what a failed write may have changed: the bytes that stood at
// `offset` and the file's length.
void restore(const std::string& name, std::int64_t offset, const std::string& old, std::int64_t size)
{
    std::FILE* rom = openfile(name.c_str(), "r+b");
    if (rom == nullptr) {
        return;
    }
    if (seekto(rom, offset)) {
        std::fwrite(old.data(), 1, old.size(), rom);
    }
    resizefile(rom, size);
    std::fclose(rom);
}

} // namespace

bool patchrom(std::FILE* rom, const std::string& name, std::int64_t offset, const std::string& bytes)
{
    const std::int64_t size = filesize(rom);
    if (size < 0) {
        std::fclose(rom);
        return false;
    }
    std::string old(static_cast<std::size_t>(std::clamp<std::int64_t>(size - offset, 0, bytes.size())), '\0');
    // A stream in update mode is positioned between a read and a write.
    const bool ready =
        seekto(rom, offset) && std::fread(old.data(), 1, old.size(), rom) == old.size() && seekto(rom, offset);
    const bool written = ready && std::fwrite(bytes.data(), 1, bytes.size(), rom) == bytes.size();
    if (closefile(rom) && written) {
        return true;
    }
    if (ready) {
        restore(name, offset, old, size);
    }
    return false;
}
