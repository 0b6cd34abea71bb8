// The palette table around a place of the ROM, and the lattice of its rows.
// Games keep their rows one after another at a regular stride: 16-colour
// rows 32 bytes apart (a CGRAM image copied in one go), or 15-colour records
// 30 bytes apart, colour 0 not stored (it is transparent). Real tables are
// not regular in their words: rows of few colours end in runs of 0000, some
// rows start with the transparent 0000 and others (sprites') with a colour,
// a record may open with another colour than the outline that opens the
// rest. What shows the lattice, strongest first:
//   - a row of the picture held whole (every slot of it one of the picture's
//     colours) pins the phase of the rows around it;
//   - of the phases at which the words around are rows of colour words,
//     the one whose rows start most alike (with a lone 0000, or with one
//     word), then the one that leaves the runs of 0000 at the rows' ends
//     rather than their starts.
// Where neither decides, the place of a row is a guess.
#pragma once

#include "findings.h"
#include "outcome.h"

#include <cstdint>
#include <string>
#include <vector>


// The row around `hits` (offsets of colours, all of one parity) in `bytes`,
// the ROM's bytes from `start` on, on the lattice that the strongest evidence
// gives: `whole`, the windows (colour 0's offsets) of rows that a picture
// holds whole, then the rows around. A failure where no lattice is surer than
// another that puts the hits in another window.
Outcome<TableRow> tablearound(const std::string& bytes, std::int64_t start, const std::vector<std::int64_t>& hits,
                              const std::vector<std::int64_t>& whole);
