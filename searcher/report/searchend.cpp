#include "report/searchend.h"

#include "console/platform.h"
#include "kestreltexts.h"

#include <cstdio>
#include <cstdlib>

using namespace kestrel;

bool showswatches() { return outputisterminal() && std::getenv("NO_COLOR") == nullptr; }

Outcome<Done, FilesProblem> writefiles(const std::string& table, const Picture& picture)
{
    if (!replacefile(kTableName, systemlines(table)).ok()) {
        return {FilesProblem::table, {}};
    }
    return {replacefile(kPictureName, picture.png()).ok() ? FilesProblem::none : FilesProblem::picture, {}};
}

const char* filesmessage(FilesProblem problem)
{
    return problem == FilesProblem::table ? kTableUnwritable : kPictureUnwritable;
}
