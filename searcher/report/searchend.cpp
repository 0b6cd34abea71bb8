#include "report/searchend.h"

#include "console/console.h"
#include "console/platform.h"
#include "kestreltexts.h"

#include <cstdio>
#include <cstdlib>

using namespace kestrel;

bool showswatches() { return outputisterminal() && std::getenv("NO_COLOR") == nullptr; }

int endsearch(const MappedRom& rom, const std::string& table, const Picture& picture, const char* written)
{
    if (!replacefile(kTableName, systemlines(table)).ok()) {
        stopwitherror(kTableUnwritable);
    }
    if (!replacefile(kPictureName, picture.png()).ok()) {
        stopwitherror(kPictureUnwritable);
    }
    std::fputs(written, stdout);
    std::fclose(rom.file);
    return finishrun();
}
