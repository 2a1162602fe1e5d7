// One named value of a data sheet, without its value: the sheet keeps a list of
// these and learns each one's value type from GetDataType. Elements live in the
// engine's memory pool and are owned by their DataSheet.
#pragma once

#include <cstdint>

#include "foundation/OString.h"

namespace Quorvane {

class DataSheetElementBase {
public:
    explicit DataSheetElementBase(const OString& name) : mStrName(name) {}
    virtual ~DataSheetElementBase() = default;
    DataSheetElementBase(const DataSheetElementBase&) = delete;
    DataSheetElementBase& operator=(const DataSheetElementBase&) = delete;

    // 0 int, 1 float, 2 bool, 3 char, 4 OString: the type index stored in sheet files.
    virtual uint32_t GetDataType() const = 0;

    const OString& GetName() const { return mStrName; }

    OString mStrName;
};

} // namespace Quorvane
