// A table of named values bound to one data sheet file (".qdata"): opened (the file
// read into memory), read and changed by name, and closed, optionally saving the
// whole table back. DatabaseSystem owns the named sheets and the application-data
// sheet; game behaviours open, read, change and close them.
#pragma once

#include <cstdint>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "foundation/Variant.h"
#include "objects/DataSheetElementBase.h"

namespace Quorvane {

class TextSerialiser;

class DataSheet {
public:
    // The number of element value types (int, float, bool, char, OString).
    static constexpr uint32_t NElements = 5;

    using Value = Variant<int, float, bool, char, OString>;

    // Closed, no elements; path is the sheet's full file path.
    explicit DataSheet(const OString& path = OString());
    // Saves the sheet when it was changed since it was loaded (never one whose
    // file was damaged), then frees every element.
    ~DataSheet();
    // Sheets are not copied: two copies would free the same elements. A move takes
    // everything and leaves the source closed and empty.
    DataSheet(const DataSheet&) = delete;
    DataSheet& operator=(const DataSheet&) = delete;
    DataSheet(DataSheet&& other) noexcept;
    DataSheet& operator=(DataSheet&& other) noexcept;
    // Every field is plain data or a pointer owned by this sheet alone.
    using BitwiseRelocatable = DataSheet;

    // True when open afterwards: at once when already open (the file is not read
    // again); false when nothing exists at the path. A file that cannot be parsed
    // opens with what could be read and is marked damaged (logged).
    bool OpenSheet();
    // When open: writes the file first if save is true (skipped for a damaged sheet
    // that was not changed, so a file that failed to parse is never overwritten by
    // the little that was read from it), then frees every element and closes.
    // False only when a write was wanted and failed (the old file is kept).
    bool CloseSheet(bool save);
    // The automatic save of shutdown, destruction and DatabaseSystem::SaveAllSheets:
    // writes an open sheet only when it was changed since it was loaded and its
    // file was not damaged. False when that write failed.
    bool SaveIfChanged();

    bool IsOpened() const { return mbOpened; }
    // The sheet's file path.
    const OString& GetOpened() const { return mStrPath; }
    const AutoArray<DataSheetElementBase*>& GetAllElements() const { return mElements; }
    // Parallel to the elements: entry i points at element i's name.
    const AutoArray<const char*>& GetAllNames() const { return mNames; }
    // Changed since it was loaded (or since the last save).
    bool IsChanged() const { return mbChanged; }
    // The last load met a file it could not fully parse.
    bool IsDamaged() const { return mbDamaged; }

    // T: int, float, bool, char or OString. False (nothing changes) when the sheet
    // is closed. Every element of that name takes the value; an element of another
    // type is replaced in place by one of type T. A new name is appended.
    template <typename T>
    bool SetElement(const OString& name, T value);
    // The first element of that name as T; numbers convert between int, float,
    // bool and char; a string element gives 0 (and a number gives an empty OString).
    // 0 when no element has the name.
    template <typename T>
    T GetElement(const OString& name) const;
    // Removes the first element of that name; the last element takes its place.
    // False when no element has it.
    bool RemoveElement(const OString& name);
    // The value of that name as the alternative of the type of the last element
    // with the name; alternative 0 holding 0 when no element has it.
    Value MagicGet(const OString& name) const;

private:
    bool SaveSheet();
    void LoadSheet();
    void FreeElements();
    int64_t FindFirst(const OString& name) const;

    OString mStrPath;
    bool mbOpened = false;
    bool mbChanged = false;
    bool mbDamaged = false;
    AutoArray<DataSheetElementBase*> mElements;
    AutoArray<const char*> mNames;
};

} // namespace Quorvane
