#include "console/progress.h"

#include <emscripten.h>

// The worker that runs the tool gives the module an onprogress function
// (web/worker.js), which passes the fraction on to the page.
EM_JS(void, postprogress, (double fraction), {
    if (Module["onprogress"]) {
        Module["onprogress"](fraction);
    }
});

void showprogress(std::int64_t done, std::int64_t total)
{
    if (total > 0) {
        postprogress(static_cast<double>(done) / static_cast<double>(total));
    }
}
