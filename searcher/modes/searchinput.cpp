/*
 * Reads a file whole and sorts it into picture, colour memory or palette file, or refuses it with
 * a problem that inputmessage words. readsearchinput turns the file problems into input problems
 * and hands the bytes to searchinputof, which weighs first bytes, name, text and size in an order
 * that matters, as a later test relies on the earlier ones having failed. kindinromsplace runs the
 * same reading on a file in the ROM's place and gives the text that names its kind.
 */
#include "modes/searchinput.h"

#include "colour/palette.h"
#include "console/filename.h"
#include "console/messages.h"
#include "console/platform.h"
#include "formats/colourmemory.h"
#include "formats/palettefiles.h"
#include "kestreltexts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

using namespace kestrel;

namespace {

// A picture file of 4096 x 4096 pixels as a BMP of 32 bits takes 64 MiB.
constexpr std::size_t kLargestPictureFile = std::size_t{80} << 20;
// 256 colours of two bytes each: 512 bytes.
constexpr std::size_t kLargestDump = 2 * 256;
// A shift, not a size: 80 MiB shifted right by it gives the 80 that a message shows.
constexpr int kMebibyte = 20;

bool startswith(const std::string& bytes, const char* start)
{
    // The length ends at the first zero byte, so a signature given here can hold none.
    const std::size_t length = std::strlen(start);
    return bytes.size() >= length && bytes.compare(0, length, start) == 0;
}

bool hasextension(const std::string& name, std::initializer_list<const char*> extensions)
{
    // The comparison is exact: the lists are in lower case with the dot, and any folding of letter
    // case is left to extensionof.
    const std::string extension = extensionof(name);
    return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return extension == e; });
}

bool ispicturename(const std::string& name) { return hasextension(name, {".png", ".bmp", ".gif"}); }

// The palette formats that may stand there besides dumps and savestates: the
// ones lyrebird reads whose colours are not raw words (a .bin is a dump).
bool ispalettefilename(const std::string& name) { return hasextension(name, {".gpl", ".pal", ".act", ".tpl", ".mw3"}); }

bool isdumpname(const std::string& name) { return hasextension(name, {".bin", ".dmp"}); }

// A PNG, BMP or GIF file; pictures of the lossy kinds.
bool ispicture(const std::string& bytes)
{
    return startswith(bytes, "\x89PNG\r\n\x1A\n") || startswith(bytes, "BM") || startswith(bytes, "GIF87a") ||
           startswith(bytes, "GIF89a");
}
bool isjpeg(const std::string& bytes) { return startswith(bytes, "\xFF\xD8\xFF"); }
bool iswebp(const std::string& bytes)
{
    constexpr std::size_t kForm = 8;
    return startswith(bytes, "RIFF") && bytes.compare(kForm, 4, "WEBP") == 0;
}

// Text: no control characters but the line ends, tabs and form feeds (bytes
// of 0x80 and above are letters of UTF-8 or another code page).
bool istext(const std::string& bytes)
{
    // An empty file is not text; under an unfamiliar name it goes on to the size test and is
    // refused as unknown. The cast keeps bytes of 0x80 and above from being negative where char is
    // signed, which would fail them as control characters.
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
    });
}

// Whole palettes only. A size of 0 would pass the remainder test, so it is excluded by itself.
bool isdumpsize(std::size_t size) { return size > 0 && size <= kLargestDump && size % kPaletteBytes == 0; }

using Input = Outcome<SearchInput, InputProblem>;

// The kind is only a filler in a refusal. The bytes are handed over for the unknown problem alone,
// whose message tells their number.
Input refused(InputProblem problem, std::string bytes = {})
{
    return {problem, {InputKind::colours, std::move(bytes)}};
}

} // namespace

bool isromname(const std::string& name) { return hasextension(name, {".smc", ".sfc", ".swc", ".fig", ".rom", ".bs"}); }

Outcome<SearchInput, InputProblem> readsearchinput(const std::string& name)
{
    // The kind is not known yet, so the limit is a picture's; searchinputof holds the other kinds
    // to kLargestState once it has told them apart.
    const Outcome<std::string, FileProblem> file = readwholefile(name, kLargestPictureFile);
    switch (file.problem) {
    case FileProblem::missing:
        return refused(InputProblem::missing);
    case FileProblem::folder:
        return refused(InputProblem::folder);
    case FileProblem::unreadable:
        return refused(InputProblem::unreadable);
    case FileProblem::toolarge:
        return refused(InputProblem::toolarge);
    case FileProblem::none:
        break;
    }
    return searchinputof(name, file.value);
}

Outcome<SearchInput, InputProblem> searchinputof(const std::string& name, const std::string& bytes)
{
    if (bytes.size() > kLargestPictureFile) {
        return refused(InputProblem::toolarge);
    }
    if (isjpeg(bytes) || hasextension(name, {".jpg", ".jpeg"})) {
        return refused(InputProblem::jpeg);
    }
    if (iswebp(bytes) || hasextension(name, {".webp"})) {
        return refused(InputProblem::webp);
    }
    InputKind kind = InputKind::colours;
    // A picture's first bytes outweigh a palette's or dump's name, but a picture's name counts
    // only where the bytes do not look like a state: a savestate named shot.png stays a colour
    // memory.
    if (ispicture(bytes) || (!looksasstate(bytes) && ispicturename(name))) {
        kind = InputKind::picture;
    } else if (!looksasstate(bytes) && ispalettefilename(name)) {
        kind = InputKind::palettefile;
    } else if (!looksasstate(bytes) && !isstatename(name) && !isdumpname(name)) {
        // Text is tested before size, as a text whose length happens to be a dump's would
        // otherwise be taken for colours. A file with a dump's or state's name skips both tests,
        // whatever its size.
        if (istext(bytes)) {
            return refused(InputProblem::text);
        }
        if (!isdumpsize(bytes.size())) {
            return refused(InputProblem::unknown, bytes);
        }
    }
    if (kind != InputKind::picture && bytes.size() > kLargestState) {
        return refused(InputProblem::toolarge);
    }
    return {InputProblem::none, {kind, bytes}};
}

std::optional<const char*> kindinromsplace(const std::string& name)
{
    // A ROM's name settles it without the file being read.
    if (isromname(name)) {
        return std::nullopt;
    }
    const Outcome<SearchInput, InputProblem> input = readsearchinput(name);
    if (!input.ok()) {
        return std::nullopt;
    }
    const std::string& bytes = input.value.bytes;
    switch (input.value.kind) {
    case InputKind::picture:
        return kKindPicture;
    case InputKind::palettefile:
        return kKindPaletteFile;
    case InputKind::colours:
        break;
    }
    // The colours kind also covers a file that was let through for its .bin name alone, so the
    // size decides here: 512 bytes named game.bin are a dump, while a ROM of that name is none
    // unless it looks like a state.
    if (looksasstate(bytes) || isstatename(name)) {
        return kKindState;
    }
    return isdumpsize(bytes.size()) ? std::optional<const char*>(kKindDump) : std::nullopt;
}

namespace {

// What fills a message of a search input, after the file's name.
enum class InputFields {
    name,
    size,     // the file's size
    folder,   // the text of a picture's name (kShotIsFolder) or the one given
    toolarge, // the same of a file too large (kShotTooLarge), and the largest size
};
constexpr Message<InputProblem, InputFields> kInputMessages[] = {
    {InputProblem::missing, kFileMissing, InputFields::name},
    {InputProblem::folder, kColoursIsFolder, InputFields::folder},
    {InputProblem::unreadable, kFileUnreadable, InputFields::name},
    {InputProblem::toolarge, kColoursTooLarge, InputFields::toolarge},
    {InputProblem::jpeg, kJpegInput, InputFields::name},
    {InputProblem::webp, kWebpInput, InputFields::name},
    {InputProblem::text, kTextInput, InputFields::name},
    {InputProblem::unknown, kUnknownInput, InputFields::size},
};
static_assert(messagetable(kInputMessages, InputProblem::unknown));

} // namespace

std::string inputmessage(const std::string& name, const Outcome<SearchInput, InputProblem>& input)
{
    const char* file = name.c_str();
    // A refused folder or oversized file brings no bytes to tell its kind by, so the name chooses
    // between the wording for pictures and the one for colours.
    const bool picture = ispicturename(name);
    const auto& message = messageof(kInputMessages, input.problem);
    switch (message.fields) {
    case InputFields::size:
        return textf(message.text, file, static_cast<long long>(input.value.bytes.size()));
    case InputFields::folder:
        return textf(picture ? kShotIsFolder : message.text, file);
    case InputFields::toolarge:
        return picture ? textf(kShotTooLarge, file, kLargestPictureFile >> kMebibyte)
                       : textf(message.text, file, kLargestState >> kMebibyte);
    case InputFields::name:
        break;
    }
    return textf(message.text, file);
}
