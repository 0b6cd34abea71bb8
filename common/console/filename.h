// The parts of file names that the tools go by, on either kind of system.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

// The name without its folder.
inline std::string basename(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The extension of the name, its dot included, in lower case; empty for a
// name without one.
inline std::string extensionof(const std::string& name)
{
    const std::string file = basename(name);
    const std::size_t dot = file.rfind('.');
    std::string extension = dot == std::string::npos ? "" : file.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}
