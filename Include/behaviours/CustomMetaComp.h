// Orders NUL-terminated texts by content (bytes as unsigned characters, a text that
// ends first sorting first). Part of the reflection interface for tables that want an
// order by name; the engine's own field and handler tables are ordered by pointer.
#pragma once

#include <cstring>

struct CustomMetaComp {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
