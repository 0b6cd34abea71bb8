// The palette table around a place of the ROM. Games keep their rows one
// after another at a regular stride: 16-colour rows 32 bytes apart (a CGRAM
// image copied in one go), or 15-colour records 30 bytes apart, colour 0 not
// stored (it is transparent). Such a table shows in the word that repeats at
// each row's start: the 0000 of each row's colour 0, or a shared outline
// colour that opens each record; and in its rows being colour words (bit 15
// clear but for a flag or two) of several colours each.
#pragma once

#include "outcome.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TableKind {
    rows,    // 16-colour rows, 32 bytes apart
    records, // 15-colour records, 30 bytes apart
};

// The row of a table that holds the most of the colours at some places.
struct TableRow {
    TableKind kind = TableKind::rows;
    std::int64_t first = 0;  // the table's first row's first word
    std::int64_t row = 0;    // the row's first word
    std::int64_t window = 0; // where its colour 0 stands: the row, or two bytes before a record
};

// The fewest rows that make a table, the row's own counted.
inline constexpr int kFewestTableRows = 3;

// The table around `hits` (offsets of colours, all of one parity) in
// `bytes`, the ROM's bytes from `start` on: the kind and phase of stride
// whose row-start word repeats over the most rows next to the hits' row, at
// least kFewestTableRows of them; a failure where none does.
Outcome<TableRow> tablearound(const std::string& bytes, std::int64_t start, const std::vector<std::int64_t>& hits);
