// The parts of the platform layer that standard C++ gives everywhere.
#include "platform.h"

#include "texts.h"

#include <cerrno>
#include <filesystem>

bool closefile(std::FILE* file)
{
    // The stream is closed whether or not the flush worked, and a failure of either gives false: a
    // write error held back by buffering may show up only here.
    const bool flushed = std::fflush(file) == 0;
    return std::fclose(file) == 0 && flushed;
}

Outcome<std::int64_t> filesize(std::FILE* file)
{
    const Outcome<std::int64_t> size = recordedsize(file);
    if (!size.ok()) {
        return size;
    }
    // Files of /proc and /sys say 0 bytes and yet yield data.
    const bool sizeholds = size.value != 0 || std::fgetc(file) == EOF;
    // Must be asked before std::rewind, which clears the error indicator; the rewind also takes
    // back the byte that the probe above may have consumed.
    const bool readable = std::ferror(file) == 0;
    std::rewind(file);
    return {sizeholds && readable ? Unexplained::none : Unexplained::failed, size.value};
}

bool savefile(const char* name, const std::string& contents)
{
    std::FILE* file = openfile(name, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // closefile stands first so that && cannot skip it after a short write.
    return closefile(file) && written;
}

bool getbyte(std::FILE* file, std::uint8_t& byte)
{
    // At the end of the file EOF becomes 0xFF and counts as success; only a stream with its error
    // indicator set gives false.
    const int c = std::fgetc(file);
    byte = static_cast<std::uint8_t>(c);
    return c != EOF || std::ferror(file) == 0;
}

std::string filemessage(const std::string& name, FileProblem problem, const char* folder, const char* toolarge)
{
    switch (problem) {
    case FileProblem::missing:
        return textf(kFileMissing, name.c_str());
    case FileProblem::folder:
        return textf(folder, name.c_str());
    case FileProblem::toolarge:
        return textf(toolarge, name.c_str());
    case FileProblem::unreadable:
    case FileProblem::none:
        break;
    }
    return textf(kFileUnreadable, name.c_str());
}

Outcome<std::string, FileProblem> readwholefile(const std::string& name, std::size_t limit)
{
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::u8path(name), error)) {
        return {FileProblem::folder, {}};
    }
    std::FILE* file = openfile(name.c_str(), "rb");
    if (file == nullptr) {
        // errno still comes from openfile here, so no other call may slip in between.
        return {errno == ENOENT ? FileProblem::missing : FileProblem::unreadable, {}};
    }
    Outcome<std::string, FileProblem> contents;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        // Checked before appending, so the contents never grow past limit: with 5000, chunks of
        // 4096 and 904 bytes pass, 4096 and 905 do not.
        if (contents.value.size() + got > limit) {
            contents.problem = FileProblem::toolarge;
            break;
        }
        contents.value.append(chunk, got);
    }
    // A read error outranks toolarge. Bytes appended before either problem stay in the value, so
    // callers must look at the problem first.
    if (std::ferror(file) != 0) {
        contents.problem = FileProblem::unreadable;
    }
    std::fclose(file);
    return contents;
}
