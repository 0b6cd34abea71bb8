/*
 * Discards both counts, so a tool can report its progress unconditionally.
 */
#include "console/progress.h"

void showprogress(std::int64_t, std::int64_t) {}
