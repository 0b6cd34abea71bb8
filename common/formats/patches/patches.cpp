#include "formats/patches/patches.h"

#include "console/filename.h"
#include "formats/littleendian.h"
#include "console/texts.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The CRC32 of zlib and PNG (reflected, polynomial 0xEDB88320), a byte at a
// time through the table of each byte's remainder.
constexpr std::uint32_t kCrcPolynomial = 0xEDB88320U;

constexpr std::array<std::uint32_t, 256> crctable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t remainder = byte;
        for (int bit = 0; bit < 8; ++bit) {
            remainder = (remainder & 1U) != 0 ? remainder >> 1 ^ kCrcPolynomial : remainder >> 1;
        }
        table[byte] = remainder;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = crctable();

using Applied = Outcome<PatchFacts, PatchFileProblem>;

Applied refused(PatchFileProblem problem, PatchFacts facts = {}) { return {problem, std::move(facts)}; }

// The byte at `at` of the target, which grows with zero bytes to reach it.
void putbyte(std::string& target, std::size_t at, char byte)
{
    if (target.size() <= at) {
        target.resize(at + 1, '\0');
    }
    target[at] = byte;
}

// --- IPS

constexpr char kIpsMagic[] = "PATCH";
constexpr std::size_t kIpsMagicLength = 5;
constexpr char kIpsEnd[] = "EOF";
constexpr std::uint32_t kIpsEndOffset = 0x454F46;
constexpr std::uint64_t kIpsReach = std::uint64_t{1} << 24;
constexpr std::size_t kLongestRecord = 0xFFFF;

std::uint32_t big(const std::string& bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < width; ++k) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + k]);
    }
    return value;
}

void putbig(std::string& bytes, std::uint32_t value, int width)
{
    for (int k = width - 1; k >= 0; --k) {
        bytes += static_cast<char>(value >> (8 * k));
    }
}

// A record of `length` bytes at `offset` just written: a loose end where its
// first or its last byte is what `rom` holds there.
void countlooseends(PatchFacts& facts, const std::string& rom, std::size_t offset, std::size_t length)
{
    const auto kept = [&](std::size_t at) { return at < rom.size() && facts.target[at] == rom[at]; };
    facts.looseends += kept(offset) || kept(offset + length - 1) ? 1 : 0;
}

Applied applyips(const std::string& patch, const std::string& rom)
{
    if (patch.compare(0, kIpsMagicLength, kIpsMagic) != 0) {
        return refused(PatchFileProblem::notips);
    }
    PatchFacts facts;
    facts.target = rom;
    std::size_t at = kIpsMagicLength;
    for (;;) {
        if (patch.size() - at < 3) {
            return refused(PatchFileProblem::damaged);
        }
        const std::uint32_t offset = big(patch, at, 3);
        at += 3;
        if (offset == kIpsEndOffset) {
            break;
        }
        // Records lie within the ROM, or grow it from its end on.
        if (offset > facts.target.size()) {
            facts.offset = offset;
            return refused(PatchFileProblem::anotherrom, facts);
        }
        if (patch.size() - at < 2) {
            return refused(PatchFileProblem::damaged);
        }
        const std::uint32_t length = big(patch, at, 2);
        at += 2;
        if (length > 0) {
            if (patch.size() - at < length) {
                return refused(PatchFileProblem::damaged);
            }
            for (std::size_t k = 0; k < length; ++k) {
                putbyte(facts.target, offset + k, patch[at + k]);
            }
            countlooseends(facts, rom, offset, length);
            at += length;
            continue;
        }
        // A run of one byte: its count, then the byte.
        if (patch.size() - at < 3 || big(patch, at, 2) == 0) {
            return refused(PatchFileProblem::damaged);
        }
        const std::uint32_t count = big(patch, at, 2);
        for (std::size_t k = 0; k < count; ++k) {
            putbyte(facts.target, offset + k, patch[at + 2]);
        }
        countlooseends(facts, rom, offset, count);
        at += 3;
    }
    // After "EOF": nothing, or the length to cut the file to.
    if (patch.size() - at == 3) {
        facts.target.resize(big(patch, at, 3), '\0');
    } else if (patch.size() != at) {
        return refused(PatchFileProblem::damaged);
    }
    return {PatchFileProblem::none, facts};
}

Outcome<std::string, PatchFileProblem> makeips(const std::string& source, const std::string& target)
{
    const auto differs = [&](std::size_t k) { return k >= source.size() || target[k] != source[k]; };
    std::string patch = kIpsMagic;
    for (std::size_t k = 0; k < target.size();) {
        if (!differs(k)) {
            ++k;
            continue;
        }
        // A record at the end marker's offset would read as the end: it
        // starts a byte earlier.
        const std::size_t start = k == kIpsEndOffset ? k - 1 : k;
        std::size_t end = k;
        while (end < target.size() && differs(end) && end - start < kLongestRecord) {
            ++end;
        }
        if (end > kIpsReach) {
            return {PatchFileProblem::toofar, {}};
        }
        putbig(patch, static_cast<std::uint32_t>(start), 3);
        putbig(patch, static_cast<std::uint32_t>(end - start), 2);
        patch.append(target, start, end - start);
        k = end;
    }
    return {PatchFileProblem::none, patch + kIpsEnd};
}

// --- BPS

constexpr char kBpsMagic[] = "BPS1";
constexpr std::size_t kBpsMagicLength = 4;
constexpr std::size_t kBpsFooter = 12;
constexpr std::size_t kShortestBps = kBpsMagicLength + 3 + kBpsFooter;

enum class Action {
    sourceread,
    targetread,
    sourcecopy,
    targetcopy,
};

// The patch's numbers, read one after another from `at` on, before `end`.
class Numbers {
public:
    Numbers(const std::string& patch, std::size_t end) : patch_(patch), end_(end) {}

    // The next number; a failure when it runs past the end or past 63 bits.
    Outcome<std::uint64_t> next()
    {
        constexpr unsigned kLastByte = 0x80;
        constexpr std::uint64_t kLargestShift = std::uint64_t{1} << 56;
        std::uint64_t data = 0;
        std::uint64_t shift = 1;
        for (;;) {
            if (at_ >= end_ || shift > kLargestShift) {
                return {Unexplained::failed, 0};
            }
            const unsigned byte = static_cast<std::uint8_t>(patch_[at_++]);
            data += (byte & 0x7F) * shift;
            if ((byte & kLastByte) != 0) {
                return {Unexplained::none, data};
            }
            shift <<= 7;
            data += shift;
        }
    }
    std::size_t at() const { return at_; }
    void skip(std::size_t length) { at_ += length; }

private:
    const std::string& patch_;
    std::size_t end_;
    std::size_t at_ = kBpsMagicLength;
};

void putnumber(std::string& patch, std::uint64_t number)
{
    for (;;) {
        const auto low = static_cast<unsigned char>(number & 0x7F);
        number >>= 7;
        if (number == 0) {
            patch += static_cast<char>(0x80 | low);
            return;
        }
        patch += static_cast<char>(low);
        --number;
    }
}

// A TargetCopy: `length` bytes from `from` of the target on, which may
// overlap what it writes (a copy from one byte back repeats that byte). Made
// in runs: each as long as what lies between `from` and the end, which
// doubles every time.
void appendtargetcopy(std::string& target, std::size_t from, std::size_t length)
{
    while (length > 0) {
        const std::size_t run = std::min(length, target.size() - from);
        target.append(target, from, run);
        from += run;
        length -= run;
    }
}

Applied applybps(const std::string& patch, const std::string& rom)
{
    if (patch.compare(0, kBpsMagicLength, kBpsMagic) != 0) {
        return refused(PatchFileProblem::notbps);
    }
    if (patch.size() < kShortestBps ||
        crc32of(patch.substr(0, patch.size() - 4)) != getlittle(patch, patch.size() - 4, 4)) {
        return refused(PatchFileProblem::damaged);
    }
    const std::size_t end = patch.size() - kBpsFooter; // where the actions end and the CRC32s begin
    Numbers numbers(patch, end);
    const Outcome<std::uint64_t> sourcesize = numbers.next();
    const Outcome<std::uint64_t> targetsize = numbers.next();
    const Outcome<std::uint64_t> metadata = numbers.next();
    if (!sourcesize.ok() || !targetsize.ok() || !metadata.ok() || metadata.value > end - numbers.at()) {
        return refused(PatchFileProblem::damaged);
    }
    constexpr auto kLargest = static_cast<std::uint64_t>(kLargestPatchedRom);
    constexpr auto kLargestSize = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    PatchFacts facts;
    facts.size = static_cast<std::int64_t>(std::min(sourcesize.value, kLargestSize));
    facts.targetsize = static_cast<std::int64_t>(std::min(targetsize.value, kLargestSize));
    if (targetsize.value > kLargest) {
        return refused(PatchFileProblem::toolarge, facts);
    }
    facts.metadata = patch.substr(numbers.at(), static_cast<std::size_t>(metadata.value));
    numbers.skip(static_cast<std::size_t>(metadata.value));
    facts.crc = getlittle(patch, end, 4);
    if (sourcesize.value != rom.size() || facts.crc != crc32of(rom)) {
        return refused(PatchFileProblem::anotherrom, facts);
    }
    std::string& target = facts.target;
    target.reserve(static_cast<std::size_t>(targetsize.value));
    std::int64_t sourcerelative = 0;
    std::int64_t targetrelative = 0;
    while (numbers.at() < end) {
        const Outcome<std::uint64_t> data = numbers.next();
        if (!data.ok()) {
            return refused(PatchFileProblem::damaged);
        }
        const auto action = static_cast<Action>(data.value & 3);
        const std::uint64_t length = (data.value >> 2) + 1;
        if (length > targetsize.value - target.size()) {
            return refused(PatchFileProblem::damaged);
        }
        switch (action) {
        case Action::sourceread:
            if (target.size() + length > rom.size()) {
                return refused(PatchFileProblem::damaged);
            }
            target.append(rom, target.size(), length);
            break;
        case Action::targetread:
            if (length > end - numbers.at()) {
                return refused(PatchFileProblem::damaged);
            }
            target.append(patch, numbers.at(), length);
            numbers.skip(length);
            break;
        case Action::sourcecopy:
        case Action::targetcopy: {
            const Outcome<std::uint64_t> distance = numbers.next();
            if (!distance.ok()) {
                return refused(PatchFileProblem::damaged);
            }
            const auto step = static_cast<std::int64_t>(distance.value >> 1);
            std::int64_t& relative = action == Action::sourcecopy ? sourcerelative : targetrelative;
            relative += (distance.value & 1) != 0 ? -step : step;
            const std::int64_t from = relative;
            const bool inside = action == Action::sourcecopy
                                    ? from >= 0 && static_cast<std::uint64_t>(from) + length <= rom.size()
                                    : from >= 0 && static_cast<std::uint64_t>(from) < target.size();
            if (!inside) {
                return refused(PatchFileProblem::damaged);
            }
            const auto at = static_cast<std::size_t>(from);
            if (action == Action::sourcecopy) {
                target.append(rom, at, static_cast<std::size_t>(length));
            } else {
                appendtargetcopy(target, at, static_cast<std::size_t>(length));
            }
            relative += static_cast<std::int64_t>(length);
            break;
        }
        }
    }
    if (target.size() != targetsize.value || crc32of(target) != getlittle(patch, end + 4, 4)) {
        return refused(PatchFileProblem::damaged);
    }
    return {PatchFileProblem::none, facts};
}

std::string makebps(const std::string& source, const std::string& target, const std::string& metadata)
{
    std::string patch = kBpsMagic;
    putnumber(patch, source.size());
    putnumber(patch, target.size());
    putnumber(patch, metadata.size());
    patch += metadata;
    const auto same = [&](std::size_t k) { return k < source.size() && target[k] == source[k]; };
    for (std::size_t k = 0; k < target.size();) {
        const bool copied = same(k);
        std::size_t end = k;
        while (end < target.size() && same(end) == copied) {
            ++end;
        }
        putnumber(patch,
                  (end - k - 1) << 2 | static_cast<std::uint64_t>(copied ? Action::sourceread : Action::targetread));
        if (!copied) {
            patch.append(target, k, end - k);
        }
        k = end;
    }
    putlittle(patch, crc32of(source), 4);
    putlittle(patch, crc32of(target), 4);
    putlittle(patch, crc32of(patch), 4);
    return patch;
}

} // namespace

Outcome<PatchKind> patchkindofname(const std::string& name)
{
    const std::string extension = extensionof(name);
    if (extension == ".ips") {
        return {Unexplained::none, PatchKind::ips};
    }
    return {extension == ".bps" ? Unexplained::none : Unexplained::failed, PatchKind::bps};
}

Outcome<PatchFacts, PatchFileProblem> applypatch(PatchKind kind, const std::string& patch, const std::string& rom)
{
    return kind == PatchKind::ips ? applyips(patch, rom) : applybps(patch, rom);
}

Outcome<std::string, PatchFileProblem> makepatch(PatchKind kind, const std::string& source, const std::string& target,
                                                 const std::string& metadata)
{
    if (kind == PatchKind::ips) {
        return makeips(source, target);
    }
    return {PatchFileProblem::none, makebps(source, target, metadata)};
}

std::uint32_t crc32of(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        crc = kCrcTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFU] ^ crc >> 8;
    }
    return crc ^ 0xFFFFFFFFU;
}

std::string patchmessage(const std::string& name, const std::string& romname, std::int64_t romsize,
                         std::uint32_t romcrc, const Outcome<PatchFacts, PatchFileProblem>& read)
{
    const char* file = name.c_str();
    switch (read.problem) {
    case PatchFileProblem::notips:
        return textf(kNotIps, file);
    case PatchFileProblem::notbps:
        return textf(kNotBps, file);
    case PatchFileProblem::anotherrom:
        if (extensionof(name) == ".ips") {
            return textf(kIpsAnotherRom, file, static_cast<unsigned long long>(read.value.offset), romname.c_str(),
                         static_cast<long long>(romsize));
        }
        return textf(kBpsAnotherRom, file, static_cast<long long>(read.value.size), read.value.crc, romname.c_str(),
                     static_cast<long long>(romsize), romcrc);
    case PatchFileProblem::toolarge:
        return textf(kBpsTooLarge, file, static_cast<long long>(read.value.targetsize),
                     static_cast<long long>(kLargestPatchedRom));
    case PatchFileProblem::damaged:
    case PatchFileProblem::toofar:
    case PatchFileProblem::none:
        break;
    }
    return textf(extensionof(name) == ".ips" ? kIpsDamaged : kBpsDamaged, file);
}
