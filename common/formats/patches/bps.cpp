// BPS patches (their layout in patches.h).
#include "formats/patches/patchparts.h"

#include "formats/littleendian.h"
#include "formats/patches/crc32.h"

#include <algorithm>
#include <limits>

namespace patches {

namespace {

constexpr char kBpsMagic[] = "BPS1";
constexpr std::size_t kBpsMagicLength = 4;
// The three CRC32s at the end, 4 bytes each: source, target, then the patch before the last one.
constexpr std::size_t kBpsFooter = 12;
// 19 bytes: each of the three sizes takes at least one byte, and a patch without actions is still
// well formed.
constexpr std::size_t kShortestBps = kBpsMagicLength + 3 + kBpsFooter;

// The order is the format's: applybps casts the low 2 bits of an action's number to this, so each
// of the values 0 to 3 has a name here.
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
            // The shift grows by 7 bits a byte, so a number has at most nine bytes; a tenth would
            // overflow `data`.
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
    // Does not look at the end itself: callers first compare the length with what is left, which
    // also keeps `end - at()` from wrapping below zero.
    void skip(std::size_t length) { at_ += length; }

private:
    const std::string& patch_;
    std::size_t end_;
    std::size_t at_ = kBpsMagicLength;
};

// The inverse of Numbers::next: the decrement after each byte that isn't the last undoes the `data
// += shift` there. 300 has the low bits 44 and leaves 2, less one is 1, so it is written 0x2C 0x81
// and read back as 44 + 128 + 1 * 128.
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
    // `from` must lie before the target's end, or a run would be empty and the loop never finish.
    // With "ab" as the target, `from` 0 and length 5, the runs are "ab", "ab" and "a".
    while (length > 0) {
        const std::size_t run = std::min(length, target.size() - from);
        target.append(target, from, run);
        from += run;
        length -= run;
    }
}

} // namespace

Applied applybps(const std::string& patch, const std::string& rom)
{
    if (patch.compare(0, kBpsMagicLength, kBpsMagic) != 0) {
        return refused(PatchFileProblem::notbps);
    }
    // The size is tested first, as the subtractions of 4 and of the footer would wrap on a shorter
    // patch.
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
    // Clamped because the facts are signed, while a number can slightly exceed the signed range.
    facts.size = static_cast<std::int64_t>(std::min(sourcesize.value, kLargestSize));
    facts.targetsize = static_cast<std::int64_t>(std::min(targetsize.value, kLargestSize));
    // Comes before the reserve below, so that a patch cannot ask for more memory than the limit by
    // its stated size alone.
    if (targetsize.value > kLargest) {
        return refused(PatchFileProblem::toolarge, facts);
    }
    facts.metadata = patch.substr(numbers.at(), static_cast<std::size_t>(metadata.value));
    numbers.skip(static_cast<std::size_t>(metadata.value));
    // Kept in the facts before the comparison, since the message of a patch for another ROM shows
    // it.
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
        // The number 13 (binary 1101) is kind 1, TargetRead, with length 3 + 1 = 4.
        const auto action = static_cast<Action>(data.value & 3);
        const std::uint64_t length = (data.value >> 2) + 1;
        // Keeps the target within its stated size, so this subtraction never wraps and the sums
        // with `length` below stay small.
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
            // Literal bytes may not reach into the CRC32s.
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
            // Source and target copies each keep their own position, which lasts from one action
            // to the next.
            std::int64_t& relative = action == Action::sourcecopy ? sourcerelative : targetrelative;
            // A step is at most about 2^62 and the position lies within a ROM's size, so the sum
            // cannot overflow; it may turn negative, which the check below refuses.
            relative += (distance.value & 1) != 0 ? -step : step;
            const std::int64_t from = relative;
            // A source copy must end within the ROM, but a target copy need only start on a byte
            // already written, as it may read what it writes itself.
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
            // The next distance counts from the end of this copy: after 4 bytes from 10 the
            // position is 14, and a distance of 9 (4, negative) leads back to 10.
            relative += static_cast<std::int64_t>(length);
            break;
        }
        }
    }
    // Actions that stop short of the stated size are refused too, not only those that produce
    // wrong bytes.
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
    // Bytes past the source's end count as changed, so growth is stored as literal bytes.
    const auto same = [&](std::size_t k) { return k < source.size() && target[k] == source[k]; };
    // Splits the target into alternating runs. Source "AABB" and target "AAXB" give SourceRead 2
    // (0x84), TargetRead 1 (0x81, then "X") and SourceRead 1 (0x80).
    for (std::size_t k = 0; k < target.size();) {
        const bool copied = same(k);
        std::size_t end = k;
        while (end < target.size() && same(end) == copied) {
            ++end;
        }
        // A run holds at least the byte at `k`, so the length less one cannot wrap.
        putnumber(patch,
                  (end - k - 1) << 2 | static_cast<std::uint64_t>(copied ? Action::sourceread : Action::targetread));
        if (!copied) {
            patch.append(target, k, end - k);
        }
        k = end;
    }
    putlittle(patch, crc32of(source), 4);
    putlittle(patch, crc32of(target), 4);
    // Must come last: it covers all before it, the other two CRC32s included, as applybps checks
    // it.
    putlittle(patch, crc32of(patch), 4);
    return patch;
}

} // namespace patches
