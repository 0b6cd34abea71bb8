/*
 * Turns the bytes of a savestate or a raw dump into colour memory, and words the outcome for the
 * user. Wrappings are peeled off by signature until none matches, then the signature of what is
 * left picks a reader. The file's name decides only when no signature matches: it chooses between
 * a refusal and reading the bytes as a dump. A refusal travels in the same outcome as a success,
 * with the number or text that its message needs.
 */
#include "formats/colourmemory.h"

#include "console/filename.h"
#include "console/messages.h"
#include "console/texts.h"
#include "formats/states/states.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

using namespace states;

// The states, each told by its signature.
struct StateKind {
    std::string_view signature;
    Read (*read)(const std::string& bytes);
};
// Searched from the top, and the first match wins: a signature that begins with another one here
// must stand before it. Readers get the whole state, signature included.
constexpr StateKind kStateKinds[] = {
    {kMssSignature, readmesen},   {kS9xSignature, readsnes9x},         {kS9xOldSignature, readsnes9x},
    {kBstSignature, readbst},     {kBsnesPlusSignature, readbsnesplus}, {kZstSignature, readzsnes},
    {kBsaSignature, readbsa},
};

// The files wrapped around states, each told by its signature, and whether
// RetroArch wrote it.
struct Wrapper {
    std::string_view signature;
    Unwrapped (*unwrap)(const std::string& bytes);
    bool retroarch;
};
constexpr Wrapper kWrappers[] = {
    {kRzipSignature, unrzipped, true},
    {kRastateSignature, unrastated, true},
    {kBstFileSignature, unrunlength, false},
    {kGzipSignature, gunzipped, false},
};

bool digitsfrom(const std::string& text, std::size_t at)
{
    // all_of is true of an empty range, so the bounds check is what makes an empty tail count as
    // no digits.
    return at < text.size() && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string lowercase(std::string text)
{
    // tolower is undefined for negative values other than EOF, hence the unsigned char for bytes
    // above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isretroarchname(const std::string& name)
{
    const std::string file = lowercase(basename(name));
    const std::size_t dot = file.rfind(".state");
    // A bare ".state" is refused, as nothing stands before the dot.
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    const std::size_t after = dot + std::strlen(".state");
    // Accepts "game.state", "game.state.auto" and "game.state12", but not "game.state1x".
    return after == file.size() || file.compare(after, std::string::npos, ".auto") == 0 || digitsfrom(file, after);
}

bool issnes9xname(const std::string& name)
{
    const std::string extension = extensionof(name);
    // Four characters with the dot: ".000" to ".009" are slots, ".010" is not.
    const bool slot = extension.size() == 4 && extension[1] == '0' && extension[2] == '0' &&
                      std::isdigit(static_cast<unsigned char>(extension[3]));
    return slot || extension == ".frz" || extension == ".oops";
}

bool iszsnesname(const std::string& name)
{
    const std::string extension = extensionof(name);
    // Numbered states run from ".zs1" to ".zs9" and on from ".z10" to ".z99"; ".zs0" is none.
    const bool numbered = extension.size() == 4 && extension[1] == 'z' &&
                          ((extension[2] == 's' && extension[3] >= '1' && extension[3] <= '9') ||
                           (extension[2] >= '1' && extension[2] <= '9' && std::isdigit(extension[3]) != 0));
    return extension == ".zst" || numbered;
}

} // namespace


bool isstatename(const std::string& name)
{
    const std::string extension = extensionof(name);
    return extension == ".mss" || extension == ".bst" || extension == ".bsa" || issnes9xname(name) ||
           iszsnesname(name) || isretroarchname(name);
}

// Compares first bytes only and unwraps nothing, so a gzip member counts whatever it holds. A true
// result doesn't promise that readcolourmemory succeeds.
bool looksasstate(const std::string& bytes)
{
    return std::any_of(std::begin(kStateKinds), std::end(kStateKinds),
                       [&bytes](const StateKind& kind) { return startswith(bytes, kind.signature); }) ||
           std::any_of(std::begin(kWrappers), std::end(kWrappers),
                       [&bytes](const Wrapper& wrapper) { return startswith(bytes, wrapper.signature); });
}

Outcome<ColourMemory, MemoryProblem> readcolourmemory(const std::string& name, const std::string& bytes)
{
    // The wrappings, outermost first: a state wrapped in RetroArch's blocks
    // and compressed, bsnes' own file or a gzip member.
    std::string state = bytes;
    bool retroarch = isretroarchname(name);
    bool wrapped = false;
    for (;;) {
        // The search starts afresh on each unwrapped content, so wrappers may nest in any order:
        // an RZIP file can yield RetroArch's blocks, and those a snes9x state, which matches no
        // wrapper and ends the loop.
        const auto wrapper = std::find_if(std::begin(kWrappers), std::end(kWrappers),
                                          [&state](const Wrapper& w) { return startswith(state, w.signature); });
        if (wrapper == std::end(kWrappers)) {
            break;
        }
        Unwrapped inner = wrapper->unwrap(state);
        if (!inner.ok()) {
            return refused(inner.problem);
        }
        state = std::move(inner.value);
        // Once set, by the name or by one wrapper, the mark stays through the layers further in.
        retroarch = retroarch || wrapper->retroarch;
        wrapped = true;
    }
    const auto kind = std::find_if(std::begin(kStateKinds), std::end(kStateKinds),
                                   [&state](const StateKind& k) { return startswith(state, k.signature); });
    Read read;
    // The signature goes before the name, so a snes9x state called "game.mss" is still read as
    // one. Without a signature, an unwrapped "game.mss" is told what its start lacks, while a
    // wrapped one gets the general refusal, as its own first bytes were the wrapper's. Only an
    // unwrapped file whose name is no state's is tried as a dump.
    if (kind != std::end(kStateKinds)) {
        read = kind->read(state);
    } else if (extensionof(name) == ".mss" && !wrapped) {
        read = refused(MemoryProblem::mssmagic);
    } else if (issnes9xname(name) && !wrapped) {
        read = refused(MemoryProblem::s9xmagic);
    } else if (wrapped || isstatename(name)) {
        read = refused(MemoryProblem::nostate);
    } else {
        read = readdump(state);
    }
    read.value.retroarch = retroarch && read.value.maker != MemoryMaker::dump;
    // A state's screen is drawn with the colour memory that its rows hold.
    if (read.value.screen) {
        auto& cgram = read.value.screen->cgram;
        std::size_t k = 0;
        for (const PaletteWords& row : read.value.rows) {
            // Lays the rows end to end: with rows of 16 colours, the second row starts at entry
            // 16. The bound on k drops colours beyond the screen's memory, and entries that no row
            // reaches keep their values.
            for (std::size_t c = 0; c < row.size() && k < cgram.size(); ++c) {
                cgram[k++] = row[c].value;
            }
        }
    }
    return read;
}

std::string memorykind(const ColourMemory& memory)
{
    // Indexed by the value of MemoryMaker, so the order must follow that enum, and a new maker
    // needs its entry here.
    constexpr const char* kMakers[] = {"",      kMakerMesen,   kMakerSnes9x,    kMakerMercury, kMakerHigan,
                                       kMakerBsnes, kMakerBsnesHd, kMakerBsnesPlus, kMakerZsnes};
    const char* maker = kMakers[static_cast<std::size_t>(memory.maker)];
    if (memory.maker == MemoryMaker::dump) {
        return {};
    }
    // Both formats take the maker and then the detail, so one call serves either: snes9x with the
    // detail "version 11" gives "snes9x savestate (version 11)".
    return textf(memory.retroarch ? kRetroArchStateKind : kStateKind, maker, memory.detail.c_str());
}

namespace {

// What fills a message of a refused colour memory, after the file's name.
enum class MemoryFields {
    name,
    number, // the number the state gives
    detail, // the text it gives
    numberdetail,
};

using M = MemoryProblem;
using F = MemoryFields;
// The third column must agree with the % fields of its text: the format reaches textf at run time,
// where the compiler can't check the arguments against it.
constexpr Message<MemoryProblem, MemoryFields> kMemoryMessages[] = {
    {M::dumpsize, kDumpSize, F::number},         {M::nostate, kNoStateKind, F::name},
    {M::inflate, kStateInflate, F::name},        {M::mssmagic, kMssMagic, F::name},
    {M::mssformat, kMssFormat, F::number},       {M::mssconsole, kMssConsole, F::number},
    {M::msslayout, kMssLayout, F::name},         {M::mssinflate, kMssInflate, F::name},
    {M::mssrecords, kMssRecords, F::name},       {M::mssnocgram, kMssNoCgram, F::name},
    {M::s9xmagic, kS9xMagic, F::name},           {M::s9xold, kS9xOld, F::name},
    {M::s9xversion, kS9xVersion, F::number},     {M::s9xblocks, kS9xBlocks, F::name},
    {M::s9xppu, kS9xPpu, F::name},               {M::s9xbit15, kS9xBit15, F::name},
    {M::rzip, kRzip, F::name},                   {M::rastate, kRastate, F::name},
    {M::rastatecut, kRastateCut, F::name},       {M::bstrle, kBstRle, F::name},
    {M::bstversion, kBstVersion, F::detail},     {M::bstprofile, kBstProfile, F::detail},
    {M::bstsize, kBstSize, F::name},             {M::bstcgram, kBstCgram, F::name},
    {M::bsnesplus, kBsnesPlus, F::number},       {M::bsa, kBsa, F::name},
    {M::zsnes, kZsnes, F::detail},               {M::cutshort, kStateCutShortUnknown, F::numberdetail},
};
static_assert(messagetable(kMemoryMessages, MemoryProblem::cutshort));

} // namespace

// Meant for a refused read, as the table holds problems only.
std::string memorymessage(const std::string& name, const Outcome<ColourMemory, MemoryProblem>& read)
{
    const char* file = name.c_str();
    const ColourMemory& memory = read.value;
    // This text takes four arguments, a set that MemoryFields doesn't have, so it is handled
    // before the table. With needed at 0, the table's shorter text is used.
    if (read.problem == MemoryProblem::cutshort && memory.needed > 0) {
        // Where the layout tells how many bytes the kind needs, the message says.
        return textf(kStateCutShort, file, memory.number, memory.detail.c_str(), memory.needed);
    }
    const auto& message = messageof(kMemoryMessages, read.problem);
    switch (message.fields) {
    case MemoryFields::number:
        return textf(message.text, file, memory.number);
    case MemoryFields::detail:
        return textf(message.text, file, memory.detail.c_str());
    case MemoryFields::numberdetail:
        return textf(message.text, file, memory.number, memory.detail.c_str());
    case MemoryFields::name:
        break;
    }
    return textf(message.text, file);
}
