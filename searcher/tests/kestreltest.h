// The end-to-end tests of kestrel: each in a scratch directory of its own,
// the built kestrel run there as a user would run it.
#pragma once

#include "runtool.h"

#include <string>
#include <vector>

class KestrelTest : public ToolTest {
protected:
    RunResult kestrel(const std::vector<std::string>& arguments, const RunOptions& options = {}) const
    {
        return run(KESTREL_PATH, arguments, options);
    }
};
