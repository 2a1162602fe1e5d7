// Where the graphics loaders open a file: paths from the lists, scene files and the
// file system's searches are relative to the engine's working folder (the file
// system's, which tests place in a temporary folder) and may use "\".
#pragma once

#include <string>

namespace Quorvane {

// The path with "\" turned into "/", and a relative path prefixed by the file
// system's working folder when there is an engine with a file system.
std::string ResolveWorkingPath(const std::string& path);

// Whether the file's last line that is not blank closes a block ("[END_..."), as
// every whole list and mesh file's does: false for a missing, empty or cut file.
bool EndsWithClosingLine(const std::string& fullPath);

} // namespace Quorvane
