/*
 * Each call overwrites the same file in one folder per process, made on the first call and removed
 * by the static's destructor, so a returned name holds its input only until the next call.
 */
#include "scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string makefolder()
{
    const char* shared = "/dev/shm";
    std::string pattern =
        (access(shared, W_OK) == 0 ? std::string(shared) : std::filesystem::temp_directory_path().string()) +
        "/tintfuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern itself becomes the folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    return pattern;
}

struct Folder {
    std::string path = makefolder();
    ~Folder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

} // namespace

std::string scratchfile(const std::uint8_t* data, std::size_t size)
{
    static const Folder folder;
    const std::string name = folder.path + "/input";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        throw std::runtime_error("cannot write " + name);
    }
    return name;
}
