/*
 * Builds palette.tpl files in both colour formats, and judges the start of an existing one. The
 * judging works on bytes and a size alone; a thin reader gets these from an open file and passes
 * them on. A refusal still carries the layout as far as it was worked out, because the message is
 * made from its format byte, format and size. The count of colours needed is not kept in it, so
 * the caller gives the same count to the check and to the message.
 */
#include "formats/tplfile.h"

#include "console/messages.h"
#include "console/platform.h"
#include "console/texts.h"

#include <cstring>

namespace {

constexpr char kMagic[] = "TPL";
constexpr char kRgbFormat = 0x00;

} // namespace

const std::string& tplnote()
{
    static const std::string note = textf(kTplNote, kWebAddress, kWebAddress);
    return note;
}

std::string tplcontents(const Palette& palette)
{
    std::string bytes = kMagic;
    // Added as a single char: within a C string the zero would count as the terminator and be
    // lost.
    bytes += kRgbFormat;
    for (const Rgb& colour : palette) {
        bytes += static_cast<char>(colour.red);
        bytes += static_cast<char>(colour.green);
        bytes += static_cast<char>(colour.blue);
    }
    // 4 + 16 * 3 + 720 = 772 bytes. substr cuts the note but never pads it, so the length holds
    // only while the note has at least kTplFiller bytes.
    return bytes + tplnote().substr(0, kTplFiller);
}

std::string tplwordcontents(const PaletteWords& words)
{
    std::string bytes = kMagic;
    bytes += static_cast<char>(TplFormat::words);
    for (const ColourWord word : words) {
        // The word 0x83E0 becomes E0 83, its bit 15 kept.
        bytes += static_cast<char>(word.value & 0xFF);
        bytes += static_cast<char>(word.value >> 8);
    }
    return bytes;
}

Outcome<TplLayout, TplProblem> tpllayout(const std::uint8_t* start, std::size_t available, std::int64_t size,
                                         std::int64_t needed)
{
    TplLayout layout;
    layout.size = size;
    if (available < 3 || std::memcmp(start, kMagic, 3) != 0) {
        return {TplProblem::nomagic, layout};
    }
    // With three bytes there is no format to judge: formatbyte stays -1 and colours 0, which is
    // too short for any positive `needed`.
    if (available == 4) {
        layout.formatbyte = start[3];
        if (layout.formatbyte != static_cast<int>(TplFormat::rgb) &&
            layout.formatbyte != static_cast<int>(TplFormat::words)) {
            return {TplProblem::unknownformat, layout};
        }
        layout.format = static_cast<TplFormat>(layout.formatbyte);
        // The division drops a colour cut off at the end: 53 bytes of triplets give 49 / 3 = 16.
        layout.colours = (size - kTplColoursStart) / static_cast<std::int64_t>(tplcoloursize(layout.format));
    }
    return {layout.colours >= needed ? TplProblem::none : TplProblem::tooshort, layout};
}

Outcome<TplLayout, TplProblem> readtpllayout(std::FILE* file, std::int64_t needed)
{
    const Outcome<std::int64_t> size = filesize(file);
    if (!size.ok()) {
        return {TplProblem::unreadable, {}};
    }
    std::uint8_t start[kTplColoursStart] = {};
    const std::size_t available = std::fread(start, 1, sizeof start, file);
    // A short file is no read error: fread just returns fewer bytes, and tpllayout decides what
    // they amount to.
    if (std::ferror(file) != 0) {
        return {TplProblem::unreadable, {}};
    }
    return tpllayout(start, available, size.value, needed);
}

namespace {

// What fills a message of a palette.tpl, after the file's name.
enum class TplFields {
    name,
    format, // its format byte
    sizes,  // the colours needed, their form, the bytes they take and the file's
};
constexpr Message<TplProblem, TplFields> kTplMessages[] = {
    {TplProblem::unreadable, kFileUnreadable, TplFields::name},
    {TplProblem::nomagic, kTplNoMagic, TplFields::name},
    {TplProblem::unknownformat, kTplUnknownFormat, TplFields::format},
    {TplProblem::tooshort, kTplTooShort, TplFields::sizes},
};
static_assert(messagetable(kTplMessages, TplProblem::tooshort));

} // namespace

std::string tplmessage(const Outcome<TplLayout, TplProblem>& layout, const std::string& name, std::int64_t needed)
{
    const auto& message = messageof(kTplMessages, layout.problem);
    switch (message.fields) {
    case TplFields::name:
        return textf(message.text, name.c_str());
    case TplFields::format:
        return textf(message.text, name.c_str(), layout.value.formatbyte);
    case TplFields::sizes:
        break;
    }
    const bool rgb = layout.value.format == TplFormat::rgb;
    // For 16 colours, 52 bytes as triplets or 36 as words; a file without a format byte is
    // measured as triplets, the default.
    const std::int64_t bytes =
        kTplColoursStart + needed * static_cast<std::int64_t>(tplcoloursize(layout.value.format));
    return textf(message.text, name.c_str(), static_cast<long long>(needed), rgb ? kTplRgbForm : kTplWordsForm,
                 static_cast<long long>(bytes), static_cast<long long>(layout.value.size));
}
