/*
 * Reads colour palettes from the formats of graphics editors and emulators, and writes them.
 * formatofname turns a file name into a format, and readpalette and writepalette switch on it to
 * reach one reader or writer; for .pal the bytes decide further. A reader returns a PaletteFile
 * with the colours and their kind or, of a refused file, the numbers or the line at fault. No
 * state is kept between calls, so that outcome must carry everything palettemessage later puts
 * into its text.
 */
#include "formats/palettefiles.h"

#include "console/filename.h"
#include "console/messages.h"
#include "console/texts.h"
#include "formats/littleendian.h"
#include "formats/tplfile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr char kGimpMagic[] = "GIMP Palette";
constexpr char kJascMagic[] = "JASC-PAL";
constexpr char kJascVersion[] = "0100";
constexpr char kRiffMagic[] = "RIFF";
constexpr char kRiffForm[] = "PAL ";
constexpr char kRiffData[] = "data";
// Stored low byte first, so the file holds the bytes 00 03.
constexpr int kRiffPaletteVersion = 0x0300;
constexpr std::size_t kRiffColourSize = 4;
constexpr std::size_t kActColours = 256;
constexpr std::size_t kActBytes = 3 * kActColours;
// The longer form ends in two words, high byte first: the count of colours and the index of the
// transparent one.
constexpr std::size_t kActCountedBytes = kActBytes + 4;
constexpr std::uint16_t kActNoTransparent = 0xFFFF;
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
// Raw tables of RGB triplets: 16, 64 and 256 colours (Lunar Magic's export
// and most others have 256).
constexpr std::size_t kRawRgbSizes[] = {48, 192, 768};
// Raw colour words: at most a whole CGRAM.
constexpr std::size_t kLargestRawWords = 512;
constexpr std::size_t kMw3Bytes = 514;

// rfind from position 0 can match only there, so a long file without the prefix is not searched
// through.
bool startswith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// Strips blanks and the CR that textlines leaves before an LF, so that both line ends give the
// same text. A line of blanks alone becomes empty; past that test the search from the end is sure
// to find a character.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\v\f");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\v\f") - first + 1);
}

// The lines of a text file, numbered from 1, without their line ends (LF or
// CR LF) and without the UTF-8 mark that some editors put first.
std::vector<std::string> textlines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = startswith(bytes, kUtf8Mark) ? std::strlen(kUtf8Mark) : 0;
    // A last line without LF counts too, and an LF at the very end adds no empty line after it.
    // Empty lines inside the file are kept, so that an index plus one is the line's number in
    // messages.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        lines.push_back(trimmed(bytes.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// A number from 0 to 255 from `at` on, after blanks; `at` moves past it. It
// ends at a blank or at the end of the line.
Outcome<std::uint8_t> channelat(const std::string& line, std::size_t& at)
{
    at = line.find_first_not_of(" \t", at);
    // isdigit is undefined for negative values, which a plain char may have for bytes from 0x80
    // on, hence the cast.
    if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[at]))) {
        return {Unexplained::failed, 0};
    }
    int value = 0;
    for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])); ++at) {
        value = value * 10 + (line[at] - '0');
        // Checked after each digit, so that a long run of digits cannot overflow: 256 is refused
        // as soon as 25 * 10 + 6 is reached.
        if (value > 255) {
            return {Unexplained::failed, 0};
        }
    }
    // A number must not run into other text: in "255,0" the comma is neither a blank nor the end,
    // so the line is refused.
    const bool ended = at == line.size() || line[at] == ' ' || line[at] == '\t';
    return {ended ? Unexplained::none : Unexplained::failed, static_cast<std::uint8_t>(value)};
}

// What may follow the three numbers of a colour line: in a GIMP palette
// anything (a name; Aseprite's alpha number), in a JASC palette at most a
// fourth number (alpha, as Aseprite writes it). An SNES colour has no alpha:
// it is read and left.
enum class LineRest {
    anything,
    alpha,
};

// Calls channelat three times with the same `at`, which moves past each number, then judges what
// is left by `rest`. With alpha, "255 0 0 128" passes while "255 0 0 128 9" and "255 0 0 red" are
// refused; with anything, all three give the same red.
Outcome<Rgb> colourline(const std::string& line, LineRest rest)
{
    std::uint8_t channels[3] = {};
    std::size_t at = 0;
    for (std::uint8_t& channel : channels) {
        const Outcome<std::uint8_t> value = channelat(line, at);
        if (!value.ok()) {
            return {Unexplained::failed, {}};
        }
        channel = value.value;
    }
    const bool more = line.find_first_not_of(" \t", at) != std::string::npos;
    // The order counts: channelat moves `at` past the fourth number before the second search looks
    // for something behind it.
    if (more && rest == LineRest::alpha &&
        (!channelat(line, at).ok() || line.find_first_not_of(" \t", at) != std::string::npos)) {
        return {Unexplained::failed, {}};
    }
    return {Unexplained::none, Rgb{channels[0], channels[1], channels[2]}};
}

// A line such as "Name: Sky" or Aseprite's "Channels: RGBA": a word and a
// colon.
bool keyline(const std::string& line)
{
    // The first blank must come after the colon: "Name: Sky" has the colon at 4 and the blank at
    // 5. Without a blank find_first_of gives npos, larger than the colon's position, so
    // "Columns:16" passes too.
    const std::size_t colon = line.find(':');
    return !line.empty() && std::isalpha(static_cast<unsigned char>(line[0])) && colon != std::string::npos &&
           line.find_first_of(" \t") > colon;
}

using Read = Outcome<PaletteFile, ReadProblem>;

Read refused(ReadProblem problem, PaletteFile file = {}) { return {problem, std::move(file)}; }

Read accepted(FileKind kind)
{
    PaletteFile file;
    file.kind = kind;
    return {ReadProblem::none, file};
}

Read refusedline(ReadProblem problem, std::size_t line, const std::string& text)
{
    PaletteFile file;
    file.line = line;
    file.linetext = text;
    return {problem, file};
}

// What the two numbers mean depends on the problem: for fewerlines the colours present and
// promised, for tplformat the format byte and a 0 that no message shows.
Read refusednumbers(ReadProblem problem, std::int64_t found, std::int64_t needed)
{
    PaletteFile file;
    file.found = found;
    file.needed = needed;
    return {problem, file};
}

// Takes the bytes in pairs up to the last whole one: 5 bytes give 2 colours, and empty input gives
// none. It refuses nothing, so readrawpal and readmw3 check the size before they call it, and
// replace the kind afterwards.
Read readwords(const std::string& bytes)
{
    Read read = accepted(FileKind::words);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        read.value.colours.push_back(decode(
            ColourWord::frombytes(static_cast<std::uint8_t>(bytes[at]), static_cast<std::uint8_t>(bytes[at + 1]))));
    }
    return read;
}

Read readgimp(const std::string& bytes)
{
    const std::vector<std::string> lines = textlines(bytes);
    if (lines.empty() || lines[0] != kGimpMagic) {
        return refused(ReadProblem::notgimp);
    }
    Read read = accepted(FileKind::gimp);
    std::vector<Rgb>& colours = read.value.colours;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        // Lines such as "Columns: 16" are passed over only before the first colour; after it they
        // are refused as no colour. Empty lines and comments may stand anywhere below the first
        // line.
        if (line.empty() || line[0] == '#' || (colours.empty() && keyline(line))) {
            continue;
        }
        const Outcome<Rgb> colour = colourline(line, LineRest::anything);
        if (!colour.ok()) {
            return refusedline(ReadProblem::nocolour, k + 1, line);
        }
        colours.push_back(colour.value);
    }
    return read;
}

// Relies on readpal having checked the first two lines; the count is on the third and the colours
// follow. Each counted line must be a colour, so an empty one among them is refused, unlike in a
// GIMP palette. Lines after the last counted one are not looked at.
Read readjasc(const std::string& bytes)
{
    const std::vector<std::string> lines = textlines(bytes);
    const std::string& countline = lines.size() > 2 ? lines[2] : "";
    char* end = nullptr;
    const long count = std::strtol(countline.c_str(), &end, 10);
    // strtol would take a sign, so the first character must be a digit, and it must stop at the
    // terminator, so "16x" fails. A count too large for a long is clamped by strtol, and the loop
    // below then runs out of lines.
    if (countline.empty() || *end != '\0' || count < 0 || !std::isdigit(static_cast<unsigned char>(countline[0]))) {
        return refusedline(ReadProblem::nocount, 3, countline);
    }
    Read read = accepted(FileKind::jasc);
    for (long k = 0; k < count; ++k) {
        const std::size_t index = 3 + static_cast<std::size_t>(k);
        // With 16 colours promised and 10 lines present, k is 10 here, which is the number found.
        if (index >= lines.size()) {
            return refusednumbers(ReadProblem::fewerlines, k, count);
        }
        const Outcome<Rgb> colour = colourline(lines[index], LineRest::alpha);
        if (!colour.ok()) {
            return refusedline(ReadProblem::nocolour, index + 1, lines[index]);
        }
        read.value.colours.push_back(colour.value);
    }
    return read;
}

Read readriff(const std::string& bytes)
{
    // The size field in bytes 4 to 7 is not checked against the file; the form type stands at 8.
    if (bytes.size() < 12 || bytes.compare(8, 4, kRiffForm) != 0) {
        return refused(ReadProblem::notriffform);
    }
    // The chunks after the form type, each an identifier, a 32-bit size and
    // its data, padded to an even length.
    std::size_t at = 12;
    // An odd size is followed by a padding byte: a chunk of 5 bytes moves `at` by 8 + 6 = 14. The
    // sum is made in 64 bits so that 0xFFFFFFFF + 1 does not wrap to 0, and the minimum holds the
    // step to the file's size, enough to end the loop.
    while (at + 8 <= bytes.size() && bytes.compare(at, 4, kRiffData) != 0) {
        const std::uint64_t size = getlittle(bytes, at + 4, 4);
        at += 8 + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), bytes.size()));
    }
    // Also true when the loop ran out of chunks. The 12 bytes are the chunk's header of 8, the
    // version and the count, read next.
    if (at + 12 > bytes.size()) {
        return refused(ReadProblem::nodatachunk);
    }
    const std::uint32_t version = getlittle(bytes, at + 8, 2);
    const std::size_t count = getlittle(bytes, at + 10, 2);
    if (version != kRiffPaletteVersion) {
        return refusednumbers(ReadProblem::riffversion, version, kRiffPaletteVersion);
    }
    const std::size_t first = at + 12;
    // With the data chunk first, `first` is 24, so 16 colours need 24 + 64 = 88 bytes.
    if (first + kRiffColourSize * count > bytes.size()) {
        // The count, the bytes its colours take, and the file's size.
        PaletteFile file;
        file.line = count;
        file.needed = static_cast<std::int64_t>(first + kRiffColourSize * count);
        file.found = static_cast<std::int64_t>(bytes.size());
        return refused(ReadProblem::riffcutshort, file);
    }
    Read read = accepted(FileKind::riff);
    for (std::size_t i = 0; i < count; ++i) {
        // The fourth byte of each entry holds flags and is passed over.
        const auto* colour = reinterpret_cast<const std::uint8_t*>(bytes.data() + first + kRiffColourSize * i);
        read.value.colours.push_back({colour[0], colour[1], colour[2]});
    }
    return read;
}

// A .pal without a header, told apart by its size: the sizes that tables
// of RGB triplets have, else colour words up to a whole CGRAM.
Read readrawpal(const std::string& bytes)
{
    // The triplet sizes are tried first, so 48 bytes are 16 triplets and not 24 words. 32 bytes
    // are 16 words; the limit of 512 counts bytes, thus 256 words.
    const std::size_t size = bytes.size();
    if (std::find(std::begin(kRawRgbSizes), std::end(kRawRgbSizes), size) != std::end(kRawRgbSizes)) {
        Read read = accepted(FileKind::rawrgb);
        for (std::size_t at = 0; at + 2 < size; at += 3) {
            read.value.colours.push_back({static_cast<std::uint8_t>(bytes[at]),
                                          static_cast<std::uint8_t>(bytes[at + 1]),
                                          static_cast<std::uint8_t>(bytes[at + 2])});
        }
        return read;
    }
    if (size == 0 || size % 2 != 0 || size > kLargestRawWords) {
        return refusednumbers(ReadProblem::rawsize, static_cast<std::int64_t>(size), kLargestRawWords);
    }
    Read read = readwords(bytes);
    read.value.kind = FileKind::rawwords;
    return read;
}

// Signatures are tried before the size. A file that starts as a JASC palette but whose first two
// lines are not exactly the signature and 0100 is refused, not tried as raw bytes.
Read readpal(const std::string& bytes)
{
    if (startswith(bytes, kRiffMagic)) {
        return readriff(bytes);
    }
    if (!startswith(bytes, kJascMagic)) {
        return readrawpal(bytes);
    }
    const std::vector<std::string> lines = textlines(bytes);
    if (lines.size() < 2 || lines[0] != kJascMagic || lines[1] != kJascVersion) {
        return refused(ReadProblem::notpal);
    }
    return readjasc(bytes);
}

// Lunar Magic's palette file: 256 colour words, then the back-area colour,
// which is no colour of the rows.
Read readmw3(const std::string& bytes)
{
    if (bytes.size() != kMw3Bytes) {
        return refusednumbers(ReadProblem::mw3size, static_cast<std::int64_t>(bytes.size()), kMw3Bytes);
    }
    // The last word is cut off before decoding, which leaves 512 / 2 = 256 colours.
    Read read = readwords(bytes.substr(0, kMw3Bytes - 2));
    read.value.kind = FileKind::lunarmagic;
    return read;
}

// A file of 768 bytes gives all 256 colours, since nothing in it tells how many are used. One of
// 772 states its count high byte first: 00 10 is 16, 01 00 is 256. A count of 0 or above 256 is
// refused, which keeps the loop within the triplets. The transparent index in the last two bytes
// is not read.
Read readact(const std::string& bytes)
{
    if (bytes.size() != kActBytes && bytes.size() != kActCountedBytes) {
        return refusednumbers(ReadProblem::actsize, static_cast<std::int64_t>(bytes.size()), kActBytes);
    }
    std::size_t count = kActColours;
    if (bytes.size() == kActCountedBytes) {
        count = static_cast<std::uint8_t>(bytes[kActBytes]) << 8 | static_cast<std::uint8_t>(bytes[kActBytes + 1]);
        if (count < 1 || count > kActColours) {
            return refusednumbers(ReadProblem::actcount, static_cast<std::int64_t>(count), kActColours);
        }
    }
    Read read = accepted(FileKind::act);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* triplet = reinterpret_cast<const std::uint8_t*>(bytes.data() + 3 * i);
        read.value.colours.push_back({triplet[0], triplet[1], triplet[2]});
    }
    return read;
}

// Keeps the whole memory outcome in the file either way: of a refused one palettemessage hands it
// on to memorymessage. The colours are the rows one after another, so colour 18 is word 2 of row
// 1.
Read readstate(const std::string& name, const std::string& bytes)
{
    const Outcome<ColourMemory, MemoryProblem> memory = readcolourmemory(name, bytes);
    if (!memory.ok()) {
        PaletteFile file;
        file.memory = memory;
        return refused(ReadProblem::savestate, file);
    }
    Read read = accepted(FileKind::savestate);
    read.value.memory = memory;
    for (const PaletteWords& row : memory.value.rows) {
        for (const ColourWord word : row) {
            read.value.colours.push_back(decode(word));
        }
    }
    return read;
}

Read readtpl(const std::string& bytes)
{
    // The length passed is the smaller of the header's and the file's, so that it never claims
    // more bytes than there are; the full size goes beside it.
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const Outcome<TplLayout, TplProblem> layout = tpllayout(
        start, std::min<std::size_t>(bytes.size(), kTplColoursStart), static_cast<std::int64_t>(bytes.size()), 0);
    if (layout.problem == TplProblem::nomagic) {
        return refused(ReadProblem::tplnomagic);
    }
    // Whatever else tpllayout objects to is reported by the format byte.
    if (!layout.ok()) {
        return refusednumbers(ReadProblem::tplformat, layout.value.formatbyte, 0);
    }
    const TplFormat format = layout.value.format;
    Read read = accepted(format == TplFormat::rgb ? FileKind::tplrgb : FileKind::tplwords);
    const std::size_t size = tplcoloursize(format);
    // The loop has no bounds check of its own: it relies on tpllayout for a count of colours that
    // the file holds.
    for (std::int64_t i = 0; i < layout.value.colours; ++i) {
        read.value.colours.push_back(tplcolour(format, start + kTplColoursStart + size * static_cast<std::size_t>(i)));
    }
    return read;
}

// The title is what basename gives, up to its last dot; without a dot rfind returns npos and
// substr keeps it all. Control characters become blanks, because an LF in the title would start a
// line that readgimp might refuse.
std::string writegimp(const Palette& palette, const std::string& name)
{
    std::string title = basename(name);
    title = title.substr(0, title.rfind('.'));
    std::replace_if(
        title.begin(), title.end(), [](unsigned char c) { return std::iscntrl(c) != 0; }, ' ');
    std::string text = std::string(kGimpMagic) + "\nName: " + title + "\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // With channels of 255 and an index of ten digits a line has 30 characters, so 48 hold it
        // and its terminator.
        char line[48];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tColour %d\n", palette[i].red, palette[i].green, palette[i].blue,
                      static_cast<int>(i));
        text += line;
    }
    return text;
}

// As Paint Shop Pro writes it, with CR LF line ends.
std::string writejasc(const Palette& palette)
{
    // The count is taken from the palette itself, so it agrees with the lines that follow, as
    // readjasc demands.
    std::string text =
        std::string(kJascMagic) + "\r\n" + kJascVersion + "\r\n" + std::to_string(palette.size()) + "\r\n";
    for (const Rgb& colour : palette) {
        text += std::to_string(colour.red) + " " + std::to_string(colour.green) + " " + std::to_string(colour.blue) +
                "\r\n";
    }
    return text;
}

// 256 triplets, the palette's first, then the count and no transparent colour.
std::string writeact(const Palette& palette)
{
    // The string starts as zeros, so the triplets after the palette's last are black. The palette
    // may have at most 256 colours, or its triplets would run into the count.
    std::string bytes(kActCountedBytes, '\0');
    for (std::size_t i = 0; i < palette.size(); ++i) {
        bytes[3 * i] = static_cast<char>(palette[i].red);
        bytes[3 * i + 1] = static_cast<char>(palette[i].green);
        bytes[3 * i + 2] = static_cast<char>(palette[i].blue);
    }
    // High byte first, as readact takes it: 16 colours give 00 10.
    bytes[kActBytes] = static_cast<char>(palette.size() >> 8);
    bytes[kActBytes + 1] = static_cast<char>(palette.size());
    bytes[kActBytes + 2] = static_cast<char>(kActNoTransparent >> 8);
    bytes[kActBytes + 3] = static_cast<char>(kActNoTransparent & 0xFF);
    return bytes;
}

// palette.bmp as kestrel reads it: 8 x 2 pixels, 24 bits, no compression;
// the rows are stored bottom-up, so colours 8-15 come first.
std::string writebitmap(const Palette& palette)
{
    // The file header has 14 bytes and the info header 40, so the file has 54 + 48 = 102. A row of
    // 8 pixels takes 24 bytes, a multiple of 4 as the format demands, so no padding is written.
    constexpr std::uint32_t kHeaders = 14 + 40;
    constexpr std::uint32_t kPixels = 2 * 8 * 3;
    constexpr std::uint32_t kPixelsPerMetre = 2835; // 72 dots per inch
    std::string bytes = "BM";
    // File size, reserved words and offset of the pixels, then the info header: its size, width,
    // height, planes, bits per pixel, compression, pixel bytes, two resolutions and two colour
    // counts, 0 as there is no colour table. Readers find these by offset, so neither order nor
    // widths may change.
    putlittle(bytes, kHeaders + kPixels, 4);
    putlittle(bytes, 0, 4);
    putlittle(bytes, kHeaders, 4);
    putlittle(bytes, 40, 4);
    putlittle(bytes, 8, 4);
    putlittle(bytes, 2, 4);
    putlittle(bytes, 1, 2);
    putlittle(bytes, 24, 2);
    putlittle(bytes, 0, 4);
    putlittle(bytes, kPixels, 4);
    putlittle(bytes, kPixelsPerMetre, 4);
    putlittle(bytes, kPixelsPerMetre, 4);
    putlittle(bytes, 0, 4);
    putlittle(bytes, 0, 4);
    for (const std::size_t row : {std::size_t{8}, std::size_t{0}}) {
        // A pixel is stored blue first. The index reaches 15, so the palette needs 16 colours.
        for (std::size_t i = row; i < row + 8; ++i) {
            bytes += static_cast<char>(palette[i].blue);
            bytes += static_cast<char>(palette[i].green);
            bytes += static_cast<char>(palette[i].red);
        }
    }
    return bytes;
}

} // namespace

// The fixed extensions are compared first, whole; a name that matches none is then tried as a
// savestate's, whose numbered forms would fill the table. The format in a failed outcome is only a
// default and must not be used.
Outcome<PaletteFormat> formatofname(const std::string& name)
{
    const std::string extension = extensionof(name);
    const struct {
        const char* extension;
        PaletteFormat format;
    } known[] = {{".tpl", PaletteFormat::tpl}, {".gpl", PaletteFormat::gpl}, {".pal", PaletteFormat::pal},
                 {".act", PaletteFormat::act}, {".bin", PaletteFormat::bin}, {".bmp", PaletteFormat::bmp},
                 {".dmp", PaletteFormat::dmp}, {".mw3", PaletteFormat::mw3}};
    for (const auto& k : known) {
        if (extension == k.extension) {
            return {Unexplained::none, k.format};
        }
    }
    if (isstatename(name)) {
        return {Unexplained::none, PaletteFormat::savestate};
    }
    return {Unexplained::failed, {}};
}

// The name goes only to readstate. The formats that leave the switch are read as plain words, with
// no check of their size.
Outcome<PaletteFile, ReadProblem> readpalette(PaletteFormat format, const std::string& bytes, const std::string& name)
{
    switch (format) {
    case PaletteFormat::savestate:
        return readstate(name, bytes);
    case PaletteFormat::tpl:
        return readtpl(bytes);
    case PaletteFormat::gpl:
        return readgimp(bytes);
    case PaletteFormat::pal:
        return readpal(bytes);
    case PaletteFormat::act:
        return readact(bytes);
    case PaletteFormat::mw3:
        return readmw3(bytes);
    case PaletteFormat::bin:
    case PaletteFormat::dmp:
    case PaletteFormat::bmp:
        break;
    }
    return readwords(bytes);
}

// Only a GIMP palette uses the name, for its title. Of the forms that readpal accepts, .pal is
// written as JASC text.
std::string writepalette(PaletteFormat format, const Palette& palette, const std::string& name)
{
    switch (format) {
    case PaletteFormat::tpl:
        return tplcontents(palette);
    case PaletteFormat::gpl:
        return writegimp(palette, name);
    case PaletteFormat::pal:
        return writejasc(palette);
    case PaletteFormat::act:
        return writeact(palette);
    case PaletteFormat::bin:
    case PaletteFormat::dmp:
    case PaletteFormat::mw3:
    case PaletteFormat::savestate:
        return wordbytes(encode(palette));
    case PaletteFormat::bmp:
        break;
    }
    return writebitmap(palette);
}

namespace {

// What fills a message of a refused palette file, after the file's name.
enum class PaletteFields {
    name,
    line,        // the line's number and text
    found,       // the number found
    foundneeded, // the number found and the number needed
    cut,         // the chunk's place, the bytes it needs and those it has
    format,      // the format byte
    savestate,   // the savestate's own message
};

using R = ReadProblem;
using P = PaletteFields;
// Each row's fields must suit the placeholders of its text, since palettemessage chooses the
// arguments by the fields alone. The savestate row has no text, as memorymessage supplies the
// whole message.
constexpr Message<ReadProblem, PaletteFields> kPaletteMessages[] = {
    {R::notgimp, kNotGimp, P::name},        {R::nocolour, kNoColour, P::line},
    {R::nocount, kNoCount, P::line},        {R::fewerlines, kFewerLines, P::foundneeded},
    {R::notpal, kNotPal, P::name},          {R::notriffform, kNotRiffPalette, P::name},
    {R::nodatachunk, kNoDataChunk, P::name}, {R::riffversion, kRiffVersion, P::found},
    {R::riffcutshort, kRiffCutShort, P::cut}, {R::actsize, kActSize, P::found},
    {R::actcount, kActCount, P::found},     {R::tplnomagic, kTplNoMagic, P::name},
    {R::tplformat, kTplUnknownFormat, P::format}, {R::rawsize, kRawSize, P::found},
    {R::mw3size, kMw3Size, P::found},       {R::savestate, nullptr, P::savestate},
};
// Evaluated at compile time, so a table that messagetable rejects stops the build.
static_assert(messagetable(kPaletteMessages, ReadProblem::savestate));

} // namespace

// For refused files only: the table has no row for ReadProblem::none.
std::string palettemessage(const std::string& name, const Outcome<PaletteFile, ReadProblem>& read)
{
    const char* file = name.c_str();
    const PaletteFile& at = read.value;
    const auto found = static_cast<long long>(at.found);
    const auto needed = static_cast<long long>(at.needed);
    const auto& message = messageof(kPaletteMessages, read.problem);
    switch (message.fields) {
    case PaletteFields::line:
        return textf(message.text, file, at.line, at.linetext.c_str());
    case PaletteFields::found:
        return textf(message.text, file, found);
    case PaletteFields::foundneeded:
        return textf(message.text, file, found, needed);
    // For riffcutshort `line` is no line number but the count of colours, put there by readriff.
    case PaletteFields::cut:
        return textf(message.text, file, at.line, needed, found);
    case PaletteFields::format:
        return textf(message.text, file, static_cast<int>(at.found));
    // This case must return here, since its row has a null text that the last line would pass on.
    case PaletteFields::savestate:
        return memorymessage(name, at.memory);
    case PaletteFields::name:
        break;
    }
    return textf(message.text, file);
}
