// What the tools need of the operating system beyond standard C++: the
// console, the pause of the stop sequences, wildcard expansion of the command
// line, and file access with 64-bit positions.
#pragma once

#include "outcome.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Readies the console for the run. Texts and file names are UTF-8 bytes: on
// Windows the console shows them as such until the process ends, when it gets
// back the code page it had. Elsewhere there is nothing to do.
void startconsole();

// The command-line arguments, program name first, after wildcard expansion:
// an argument with * or ? that matches file names is replaced by the matching
// names in sorted order; one that matches nothing, or that names a file as it
// stands, stays as it is.
std::vector<std::string> expandarguments(int argc, char** argv);

// Flushes standard output, prompts the user and waits for one key press: on
// Windows through the command processor's PAUSE; elsewhere only when standard
// input is a terminal, which is left as it was, also when a signal ends the
// process meanwhile.
void pausekey();

// Whether standard output is a terminal that shows 24-bit colours: on POSIX
// any terminal; on Windows none, whose console shows them only once asked.
bool outputisterminal();

// The full path of the folder the tool runs in, where it reads and writes
// the files of fixed name; empty where the system cannot tell it.
std::string workingfolder();

enum class FileProblem {
    none,
    missing,
    folder,
    unreadable,
    toolarge,
};

// std::fopen, except that a directory counts as a file that cannot be
// opened: the stream, or why it could not be had (missing, a folder, or any
// other reason as unreadable).
Outcome<std::FILE*, FileProblem> openfile(const char* name, const char* mode);

// Moves the stream to `offset` bytes from the start of the file; a failure
// when the stream cannot be positioned.
Outcome<Done> seekto(std::FILE* file, std::int64_t offset);

// The size of the regular file behind the stream; a failure for anything
// else (a pipe, a device), for a file that says 0 bytes and yet holds data,
// and when the size cannot be told. Leaves the stream at the start of the
// file.
Outcome<std::int64_t> filesize(std::FILE* file);

// The size that the file system records for the regular file behind the
// stream; a failure for anything else.
Outcome<std::int64_t> recordedsize(std::FILE* file);

// Cuts or extends the file behind the stream to `size` bytes.
Outcome<Done> resizefile(std::FILE* file, std::int64_t size);

// Creates or truncates the file `name` and writes `contents` into it in
// binary mode; a failure when the file cannot be created or a write or the
// close fails.
Outcome<Done> savefile(const char* name, const std::string& contents);

// A text with "\n" line ends as the system's text files have them: on
// Windows "\r\n", as a file written in text mode gets.
std::string systemlines(const std::string& text);

// Writes `contents` into a new file beside `name` and, once it is complete,
// renames it over `name`, so that `name` is never left half written. A
// failure, with no file left behind, when that fails.
Outcome<Done> replacefile(const std::string& name, const std::string& contents);

// The whole file `name`, if it is at most `limit` bytes long.
Outcome<std::string, FileProblem> readwholefile(const std::string& name, std::size_t limit);

// The rest of the stream from where it stands, if it is at most `limit`
// bytes long; the stream is left open.
Outcome<std::string, FileProblem> readrest(std::FILE* file, std::size_t limit);

// The message of a file `name` that readwholefile refused; a folder and a
// file too large are told in the tool's words, `folder` and `toolarge`
// (printf formats of the name).
std::string filemessage(const std::string& name, FileProblem problem, const char* folder, const char* toolarge);

// Flushes and closes a stream that was written to; a failure when either
// fails. The flush comes first, as not every runtime's fclose reports a
// failed one.
Outcome<Done> closefile(std::FILE* file);

// Reads one byte. A read at the end of the file gives 0xFF; a failure means
// the read failed with an error.
Outcome<std::uint8_t> getbyte(std::FILE* file);
