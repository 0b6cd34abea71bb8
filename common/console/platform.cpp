// The parts of the platform layer that standard C++ gives everywhere.
#include "console/platform.h"

#include "console/messages.h"
#include "console/texts.h"

#include <cerrno>
#include <filesystem>

Outcome<Done> closefile(std::FILE* file)
{
    const bool flushed = std::fflush(file) == 0;
    // fclose stands first in the condition so that it runs even after a failed flush; the other
    // way round, the stream would stay open.
    return doneif(std::fclose(file) == 0 && flushed);
}

Outcome<std::int64_t> filesize(std::FILE* file)
{
    const Outcome<std::int64_t> size = recordedsize(file);
    if (!size.ok()) {
        return size;
    }
    // Files of /proc and /sys say 0 bytes and yet yield data.
    const bool sizeholds = size.value != 0 || std::fgetc(file) == EOF;
    // Asked before the rewind, which clears the error indicator. The rewind also undoes the byte
    // that the probe above may have consumed.
    const bool readable = std::ferror(file) == 0;
    std::rewind(file);
    return {sizeholds && readable ? Unexplained::none : Unexplained::failed, size.value};
}

Outcome<Done> savefile(const char* name, const std::string& contents)
{
    const Outcome<std::FILE*, FileProblem> file = openfile(name, "wb");
    if (!file.ok()) {
        return doneif(false);
    }
    // A short write does not return at once, as the stream still has to be closed. On failure the
    // file stays behind, cut short or empty.
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file.value) == contents.size();
    return doneif(closefile(file.value).ok() && written);
}

Outcome<std::uint8_t> getbyte(std::FILE* file)
{
    const int c = std::fgetc(file);
    // EOF becomes 0xFF in the cast, so a caller cannot tell the end of the file from a real byte
    // 0xFF.
    return {c != EOF || std::ferror(file) == 0 ? Unexplained::none : Unexplained::failed, static_cast<std::uint8_t>(c)};
}

namespace {

// Whose text a message of a file is: the table's, or the caller's of a
// folder or of a file too large.
enum class FileText {
    table,
    folder,
    toolarge,
};
// The two entries without a text take the caller's format in filemessage.
constexpr Message<FileProblem, FileText> kFileMessages[] = {
    {FileProblem::missing, kFileMissing, FileText::table},
    {FileProblem::folder, nullptr, FileText::folder},
    {FileProblem::unreadable, kFileUnreadable, FileText::table},
    {FileProblem::toolarge, nullptr, FileText::toolarge},
};
static_assert(messagetable(kFileMessages, FileProblem::toolarge));

} // namespace

std::string filemessage(const std::string& name, FileProblem problem, const char* folder, const char* toolarge)
{
    // `problem` must not be none, which would index before the table's first entry.
    const auto& message = messageof(kFileMessages, problem);
    const char* text = message.fields == FileText::folder     ? folder
                       : message.fields == FileText::toolarge ? toolarge
                                                              : message.text;
    return textf(text, name.c_str());
}

Outcome<std::string, FileProblem> readwholefile(const std::string& name, std::size_t limit)
{
    std::error_code error;
    // With an error code the test does not throw; a name it cannot examine gives false, and
    // openfile then finds the reason.
    if (std::filesystem::is_directory(std::filesystem::u8path(name), error)) {
        return {FileProblem::folder, {}};
    }
    const Outcome<std::FILE*, FileProblem> opened = openfile(name.c_str(), "rb");
    if (!opened.ok()) {
        return {opened.problem == FileProblem::missing ? FileProblem::missing : FileProblem::unreadable, {}};
    }
    std::FILE* file = opened.value;
    const Outcome<std::string, FileProblem> contents = readrest(file, limit);
    std::fclose(file);
    return contents;
}

Outcome<std::string, FileProblem> readrest(std::FILE* file, std::size_t limit)
{
    Outcome<std::string, FileProblem> contents;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        // Tested before appending, so the contents never exceed the limit, and a file of exactly
        // `limit` bytes passes. With a limit of 5000 and 5001 bytes, the first 4096 are kept and
        // the next 905 refused; a failure can thus carry partial contents.
        if (contents.value.size() + got > limit) {
            contents.problem = FileProblem::toolarge;
            break;
        }
        contents.value.append(chunk, got);
    }
    // fread gives 0 at the end and on an error alike; only this test tells them apart.
    if (std::ferror(file) != 0) {
        contents.problem = FileProblem::unreadable;
    }
    return contents;
}
