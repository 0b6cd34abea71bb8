// How far a long step of a run has come, for a front end that shows it: the
// web page's progress bar (progress_browser.cpp). The command-line tools show
// none (progress.cpp): their searches take well under a second.
#pragma once

#include <cstdint>

// `done` of `total` units of the step.
void showprogress(std::int64_t done, std::int64_t total);
