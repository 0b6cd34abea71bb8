// kestrel's findings as JSON (kestrel --json), for scripts and the web page:
// one object on standard output in place of the console's text.
//   steps    the lines of the steps the run reached, as the console shows them
//   text     what the console shows of the run, from its first step on
//   rom      {name, size, mapping, copier}, once the ROM was opened
//   input    {name, kind: "dump", "savestate", "palettefile" or "picture",
//            and of a state "state", the words that name its emulator}
//   places   every place found, as palettes.tsv lists them: kind "whole",
//            "piece" or "window"; of rows: row, first and last colour, found
//            (how many of its 15 colours the places hold) and pieces; of a
//            window: rank, held and holds (the picture's colours it holds, as
//            words), colours (the picture's), table ({kind "rows" or
//            "records", first, rows} or null) and lined (its row known);
//            offset (as the TSV gives it), open (where magpie takes out its
//            16 words), address ("" where there is none), chance, words (the
//            16 words at open, null past the ROM's ends) and marked (the
//            slots that hold what was searched for)
//   problem  null, or {id, message}: why the run stopped (RunProblem's, or
//            "arguments", "input", "files" before or after a search)
#pragma once

#include "findings.h"
#include "outcome.h"
#include "rom/snesaddress.h"

#include <string>

// The run, `read` reading its ROM (none once it stopped) and `text` what the
// console shows of it.
std::string runjson(const Outcome<ColoursRun, RunProblem>& run, const RomReader& read, const std::string& text);
std::string runjson(const Outcome<PictureRun, RunProblem>& run, const RomReader& read, const std::string& text);

// A run that stopped before a search began, or whose files could not be
// written: the problem's id and message.
std::string problemjson(const char* id, const std::string& message);
