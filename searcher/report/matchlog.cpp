/*
 * Writes the match log through one stdio stream, which start opens and finish closes, with the
 * destructor closing it if finish was not reached. Calls to record and flush need that stream
 * open. The nomatch path opens the file by itself and appends, so it belongs after start, whose
 * "w" mode empties the file.
 */
#include "report/matchlog.h"

#include "console/platform.h"
#include "kestreltexts.h"

#include <charconv>

namespace {

constexpr char kLogName[] = "pallog.log";
constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

MatchLog::~MatchLog()
{
    if (records_ != nullptr) {
        std::fclose(records_);
    }
}

Outcome<Done> MatchLog::start(const std::string& romname)
{
    records_ = std::fopen(kLogName, "w");
    return doneif(records_ != nullptr && std::setvbuf(records_, buffer_, _IOFBF, sizeof buffer_) == 0 &&
                  std::fprintf(records_, kestrel::kLogHeader, romname.c_str(), kMaker, kWebAddress) >= 0 &&
                  flush().ok());
}

Outcome<Done> MatchLog::record(std::int64_t number, std::int32_t offset)
{
    // Room for the longest record: 20 characters of number, 3 of separators, 8 digits and the line
    // end make 32.
    char record[48];
    char* end = std::to_chars(record, record + sizeof record, number).ptr;
    *end++ = '.';
    *end++ = '\t';
    *end++ = 'x';
    const auto hex = static_cast<std::uint32_t>(offset);
    // Offset 0 still gets one digit; 0x1F3 gets three, as shifting it by 12 leaves nothing. The
    // bound of 8 stops a shift by 32, which is undefined.
    int digits = 1;
    while (digits < 8 && hex >> (4 * digits) != 0) {
        ++digits;
    }
    for (int k = digits - 1; k >= 0; --k) {
        *end++ = kHexDigits[hex >> (4 * k) & 0xF];
    }
    *end++ = '\n';
    const auto length = static_cast<std::size_t>(end - record);
    return doneif(std::fwrite(record, 1, length, records_) == length);
}

Outcome<Done> MatchLog::flush() { return doneif(std::fflush(records_) == 0); }

Outcome<Done> MatchLog::finish()
{
    std::FILE* records = records_;
    // Cleared before closing, so that the destructor does not close the stream again.
    records_ = nullptr;
    return closefile(records);
}

Outcome<Done> MatchLog::nomatch()
{
    std::FILE* log = std::fopen(kLogName, "a+");
    if (log == nullptr) {
        return doneif(false);
    }
    const bool written = std::fputs(kestrel::kLogNoMatch, log) >= 0;
    return doneif(closefile(log).ok() && written);
}
