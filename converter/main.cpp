// lyrebird: converts a palette between palette.tpl and the palette files of
// today's editors and emulators, and into a palette.bmp for kestrel.
#include "colour/palette.h"
#include "console/console.h"
#include "console/platform.h"
#include "console/texts.h"
#include "formats/palettefiles.h"
#include "lyrebirdtexts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

using namespace lyrebird;

namespace {

constexpr ToolFrame kFrame = {"lyrebird", "Tintswap", 62, 2, kTooFewArguments, kHelp};
constexpr int kRows = 16;
// Palette files are small: a whole ROM given by mistake is not read.
constexpr std::size_t kLargestFile = std::size_t{1} << 20;

// ROW: a number from 0 to 15, 0 when it is not given.
Outcome<int> parserow(const std::vector<std::string>& arguments)
{
    // The program, FROM and TO fill the first three places, so ROW is the fourth. Arguments after
    // it are not looked at.
    if (arguments.size() < 4) {
        return {Unexplained::none, 0};
    }
    const std::string& text = arguments[3];
    int row = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
    // from_chars stops at the first character that is no digit, so the end must be compared to
    // turn down "3x". It skips no blanks and takes no plus sign. "-1" is parsed and fails the
    // range test, a number too big for int sets the error, and "07" passes as 7.
    const bool valid =
        !text.empty() && error == std::errc() && end == text.data() + text.size() && row >= 0 && row < kRows;
    return {valid ? Unexplained::none : Unexplained::failed, row};
}

// What a file turned out to be; of a savestate which.
std::string kindname(const PaletteFile& file)
{
    // Must come before the table below, which has no entry for savestates.
    if (file.kind == FileKind::savestate) {
        return memorykind(file.memory.value);
    }
    // Indexed by the value of FileKind, so the order here must be that of the enumerators. A kind
    // without an entry would read past the end of the array.
    constexpr const char* kNames[] = {kKindTplRgb, kKindTplWords, kKindGimp,     kKindJasc,     kKindRiff,
                                      kKindAct,    kKindWords,    kKindRawRgb,   kKindRawWords, kKindLunarMagic};
    return kNames[static_cast<std::size_t>(file.kind)];
}

// The name of a format that is written.
const char* formatname(PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::tpl:
        return kFormatTpl;
    case PaletteFormat::gpl:
        return kKindGimp;
    case PaletteFormat::pal:
        return kKindJasc;
    case PaletteFormat::act:
        return kKindAct;
    case PaletteFormat::bin:
    // Formats that are read but not written share the name of the raw words. main asks for a name
    // only after writable() has accepted the target, so they serve to make the switch complete.
    case PaletteFormat::dmp:
    case PaletteFormat::mw3:
    case PaletteFormat::savestate:
        return kKindWords;
    case PaletteFormat::bmp:
        break;
    }
    return kFormatBmp;
}

} // namespace

// Checks the extensions and the row before it opens FROM, and replaces TO as the last step, so a
// wrong argument or an unreadable palette is reported before TO is written.
int main(int argc, char** argv)
{
    const CommandLine line = startprogram(argc, argv, kFrame);
    if (line.start != CommandLine::Start::run) {
        return endatstart(line, kFrame);
    }
    // Indexes 1 and 2 are used without a check here: this relies on startprogram answering run
    // only when both names were given.
    const std::string& from = line.arguments[1];
    const std::string& to = line.arguments[2];
    const Outcome<PaletteFormat> source = formatofname(from);
    // The value is used right after the check, as with the other outcomes below, so main counts on
    // stopwitherror not returning.
    if (!source.ok()) {
        stopwitherror(textf(kUnknownExtension, from.c_str()));
    }
    if (source.value == PaletteFormat::bmp) {
        stopwitherror(textf(kBitmapNotRead, from.c_str()));
    }
    const Outcome<PaletteFormat> target = formatofname(to);
    if (!target.ok()) {
        stopwitherror(textf(kUnknownExtension, to.c_str()));
    }
    if (!writable(target.value)) {
        stopwitherror(textf(kNotWritten, to.c_str()));
    }
    const Outcome<int> row = parserow(line.arguments);
    if (!row.ok()) {
        stopwitherror(textf(kBadRow, line.arguments[3].c_str()));
    }

    std::printf(kReading, from.c_str());
    // The extension of FROM picks the size limit, since the limit has to be known before the
    // contents are. The same flag picks the message, so that it names the right limit.
    const bool state = source.value == PaletteFormat::savestate;
    const Outcome<std::string, FileProblem> file = readwholefile(from, state ? kLargestState : kLargestFile);
    if (!file.ok()) {
        stopwitherror(filemessage(from, file.problem, kFileIsFolder, state ? kStateTooLarge : kFileTooLarge));
    }
    const Outcome<PaletteFile, ReadProblem> read = readpalette(source.value, file.value, from);
    if (!read.ok()) {
        stopwitherror(palettemessage(from, read));
    }
    const std::vector<Rgb>& colours = read.value.colours;
    std::printf(kFileRead, from.c_str(), kindname(read.value).c_str(), colours.size(), plural(colours.size()));
    // Row 2 starts at colour 32 and needs 48 colours in the file; row 15 needs all 256 of a full
    // palette.
    const std::size_t first = kColours * static_cast<std::size_t>(row.value);
    // Keeps copy_n inside the vector. A last row that is only partly filled is refused, not
    // padded.
    if (colours.size() < first + kColours) {
        stopwitherror(textf(kTooFewColours, from.c_str(), colours.size(), row.value, first, first + kColours - 1));
    }
    Palette palette{};
    std::copy_n(colours.begin() + static_cast<std::ptrdiff_t>(first), kColours, palette.begin());
    std::printf(kRowTaken, row.value, first, first + kColours - 1);
    printcolourtable(palette);

    std::printf(kSaving, to.c_str(), formatname(target.value));
    // The whole file is built in memory before replacefile is called. TO is passed to writepalette
    // as well, because some formats store a name.
    if (!replacefile(to, writepalette(target.value, palette, to)).ok()) {
        stopwitherror(textf(kFileUnwritable, to.c_str()));
    }
    std::fputs(kWrittenSuccessfully, stdout);
    return finishrun();
}
