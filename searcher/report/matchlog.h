// pallog.log, the log of the places where kestrel found the palette. A text
// file:
//   Palette-logfile for ROMNAME.
//   created with Quillmeres Tintscout
//   go to WEBADDRESS for latest updates.
//   (empty)
//   Index<TAB>Offset (in hex)
//   (empty)
// then one record a match, "1.<TAB>x1F3", numbered from 1, the offset in
// upper-case hexadecimal; or, with no match, "No matching palettes were found.".
#pragma once

#include <cstdint>
#include "outcome.h"

#include <cstdio>
#include <string>

class MatchLog {
public:
    MatchLog() = default;
    MatchLog(const MatchLog&) = delete;
    MatchLog& operator=(const MatchLog&) = delete;
    ~MatchLog();

    // Creates or empties pallog.log and writes its header out. Each call
    // fails when the log cannot be written.
    Outcome<Done> start(const std::string& romname);
    // The records go through the same buffered stream: a palette can match
    // at every offset of a ROM's padding, and a write for each record would
    // cost more than the whole scan.
    Outcome<Done> record(std::int64_t number, std::int32_t offset);
    // Writes out the records so far, so that the log grows as the scan goes.
    Outcome<Done> flush();
    Outcome<Done> finish();
    Outcome<Done> nomatch();

private:
    static constexpr std::size_t kBuffer = std::size_t{1} << 16;
    char buffer_[kBuffer];
    std::FILE* records_ = nullptr;
};
