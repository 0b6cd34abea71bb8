// What the readers of the savestates share.
#include "formats/states/states.h"

#include "formats/littleendian.h"

#include <cctype>
#include <utility>

namespace states {


// The failure's number and detail travel in a ColourMemory whose other fields keep their defaults,
// so a caller must look at the problem before using the rows.
Read refused(MemoryProblem problem, long long number, std::string detail)
{
    ColourMemory memory;
    memory.number = number;
    memory.detail = std::move(detail);
    return {problem, memory};
}

Read cutshort(const char* kind, std::size_t bytes, std::size_t needed)
{
    Read read = refused(MemoryProblem::cutshort, static_cast<long long>(bytes), kind);
    read.value.needed = static_cast<long long>(needed);
    return read;
}

Read accepted(MemoryMaker maker, const std::vector<ColourWord>& words, std::string detail)
{
    ColourMemory memory;
    memory.rows = inrows(words);
    memory.maker = maker;
    memory.detail = std::move(detail);
    return {MemoryProblem::none, memory};
}

std::vector<ColourWord> littlewords(const std::string& bytes, std::size_t at, std::size_t count)
{
    std::vector<ColourWord> words;
    for (std::size_t i = 0; i < count; ++i) {
        // Nothing here compares the range with the size of `bytes`: the caller first makes sure
        // that `at + 2 * count` bytes exist, as readzsnes does.
        words.push_back(ColourWord{static_cast<std::uint16_t>(getlittle(bytes, at + 2 * i, 2))}.colour());
    }
    return words;
}

bool startswith(const std::string& bytes, std::string_view start)
{
    // substr clamps to what is there, so a file shorter than the signature compares unequal. Views
    // carry their length, which lets a signature contain zero bytes.
    return std::string_view(bytes).substr(0, start.size()) == start;
}

std::string fieldtext(const std::string& bytes, std::size_t at, std::size_t length)
{
    std::string text;
    for (std::size_t k = at; k < at + length && k < bytes.size() && bytes[k] != '\0'; ++k) {
        // isprint is undefined for a negative char, hence the unsigned one; an unprintable byte
        // becomes a question mark.
        const auto c = static_cast<unsigned char>(bytes[k]);
        text += std::isprint(c) != 0 ? static_cast<char>(c) : '?';
    }
    return text;
}

} // namespace states
