// The rules of the tools that the web page asks of them, rather than
// repeating them in JavaScript: a ROM's name, the part of a picture, what a
// file is and why it cannot be searched, palette.tpl, and the colour
// arithmetic of SNES words. A WebAssembly module of its own (tintcore.js),
// called from the page through embind.
#include "colour/colour.h"
#include "colour/widening.h"
#include "formats/colourmemory.h"
#include "formats/picture.h"
#include "formats/screen/renderer.h"
#include "formats/tplfile.h"
#include "modes/picturepart.h"
#include "modes/searchinput.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <string>
#include <vector>

using emscripten::val;

namespace {

std::string bytesof(const val& array)
{
    const std::vector<std::uint8_t> bytes = emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
    return std::string(bytes.begin(), bytes.end());
}

val arrayof(const std::string& bytes)
{
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data())));
}

// { width, height, x, y } of the part that `text` names of a picture of
// `width` x `height` pixels, or { message } of one that kestrel refuses.
val partof(const std::string& text, int width, int height)
{
    const Outcome<PicturePart, PartProblem> part = parsepart(text, width, height);
    val found = val::object();
    if (!part.ok()) {
        found.set("message", partmessage(text, width, height, part.problem));
        return found;
    }
    found.set("width", part.value.width);
    found.set("height", part.value.height);
    found.set("x", part.value.x);
    found.set("y", part.value.y);
    return found;
}

// { kind: "picture", "colours" or "palettefile" } of a file that kestrel
// searches by, or { message } of one that it cannot (with its kind, of a
// picture that cannot be read).
val inputof(const std::string& name, const val& bytes)
{
    constexpr const char* kKinds[] = {"picture", "colours", "palettefile"};
    const Outcome<SearchInput, InputProblem> input = searchinputof(name, bytesof(bytes));
    val found = val::object();
    if (!input.ok()) {
        found.set("message", inputmessage(name, input));
        return found;
    }
    found.set("kind", kKinds[static_cast<std::size_t>(input.value.kind)]);
    // A picture that cannot be read (cut short, 16 bits a channel) is said as kestrel says it.
    if (input.value.kind == InputKind::picture) {
        const Outcome<Pixels, PictureProblem> picture = readpicture(input.value.bytes);
        if (!picture.ok()) {
            found.set("message", picturemessage(name, picture.problem));
        }
    }
    return found;
}

// palette.tpl of 16 colour words, bit 15 kept.
val tplwords(const val& words)
{
    const std::vector<std::uint16_t> values = emscripten::convertJSArrayToNumberVector<std::uint16_t>(words);
    PaletteWords row{};
    for (std::size_t i = 0; i < row.size() && i < values.size(); ++i) {
        row[i] = ColourWord{values[i]};
    }
    return arrayof(tplwordcontents(row));
}

// A word's 5-bit channels, red first; and its colour widened by bit
// replication, as most emulators show it.
val channelsof(std::uint16_t word)
{
    const Rgb5 colour = channels(ColourWord{word});
    val found = val::array();
    found.call<void>("push", colour.red, colour.green, colour.blue);
    return found;
}

val rgbof(std::uint16_t word)
{
    const Rgb colour = widened(ColourWord{word}, Widening::replicated);
    val found = val::array();
    found.call<void>("push", colour.red, colour.green, colour.blue);
    return found;
}

// The word of 5-bit channels, and of 8-bit ones (their top five bits).
std::uint16_t wordofchannels(int red, int green, int blue)
{
    return encode(
               Rgb5{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)})
        .value;
}

std::uint16_t wordofrgb(int red, int green, int blue)
{
    return encode(
               Rgb{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)})
        .value;
}

// A word as the PPU shows it at a brightness of 0-15.
std::uint16_t brightenedword(std::uint16_t word, int brightness) { return brightened(word, brightness); }

// The screen that a state draws with its colour memory replaced by `cgram`'s
// 256 words: the colour of each pixel (256 x 224, row by row) as the console
// shows it, colour math and brightness applied; null of a file whose screen
// is not redrawn. The page's "after" picture of an edit.
val screenwords(const std::string& name, const val& bytes, const val& cgram)
{
    const Outcome<ColourMemory, MemoryProblem> memory = readcolourmemory(name, bytesof(bytes));
    if (!memory.ok() || !memory.value.screen) {
        return val::null();
    }
    ScreenState state = *memory.value.screen;
    const std::vector<std::uint16_t> words = emscripten::convertJSArrayToNumberVector<std::uint16_t>(cgram);
    std::copy_n(words.begin(), std::min(words.size(), state.cgram.size()), state.cgram.begin());
    const RenderedScreen screen = renderscreen(state);
    std::vector<std::uint16_t> colours;
    colours.reserve(screen.pixels.size());
    for (const ScreenPixel& pixel : screen.pixels) {
        colours.push_back(pixel.colour);
    }
    return val::global("Uint16Array").new_(emscripten::typed_memory_view(colours.size(), colours.data()));
}

} // namespace

EMSCRIPTEN_BINDINGS(tintcore)
{
    emscripten::function("isromname", &isromname);
    emscripten::function("partof", &partof);
    emscripten::function("inputof", &inputof);
    emscripten::function("tplwords", &tplwords);
    emscripten::function("channelsof", &channelsof);
    emscripten::function("rgbof", &rgbof);
    emscripten::function("wordofchannels", &wordofchannels);
    emscripten::function("wordofrgb", &wordofrgb);
    emscripten::function("brightened", &brightenedword);
    emscripten::function("screenwords", &screenwords);
}
