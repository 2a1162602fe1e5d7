/*
 * Holds named, typed values in memory and keeps them in a text file. OpenSheet reads the file
 * through the reader table into SetElement, callers then get and set values, and SaveSheet writes
 * them back through the writer table; both tables are indexed by the type number stored in the
 * file. mElements owns the elements, and mNames runs parallel to it, pointing into their names.
 * SetElement works only while mbOpened is set, mbChanged records unsaved changes, and mbDamaged
 * marks a load that was not whole, so that an untouched sheet does not overwrite a file it could
 * only partly read.
 */
#include "objects/DataSheet.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/DefaultAllocator.h"
#include "objects/DataSheetElement.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

const char* PathText(const OString& path) { return path.length() ? path.c_str() : ""; }

template <typename To, typename From>
To ConvertNumber(From value) {
    // Any non-zero value is true, so 0.5 becomes true instead of being cut to 0 first.
    if constexpr (std::is_same_v<To, bool>) {
        return value != From(0);
    } else if constexpr (std::is_floating_point_v<From> && !std::is_floating_point_v<To>) {
        // Out-of-range float to integer conversion is undefined: clamp, NaN gives 0.
        if (std::isnan(value)) return To(0);
        // Double holds the int and char limits exactly, while float would round 2147483647 up to
        // 2147483648. Thus 3e9 gives 2147483647 as an int, and -2.7 passes both tests and is cut
        // to -2.
        const double wide = static_cast<double>(value);
        if (wide <= static_cast<double>(std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
        if (wide >= static_cast<double>(std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
        return static_cast<To>(value);
    } else {
        // Between integer types nothing is clamped: 300 as a char keeps its low byte, 44.
        return static_cast<To>(value);
    }
}

// The value of an element as T, converting between the numeric types.
template <typename T>
T ValueAs(const DataSheetElementBase& element) {
    const uint32_t type = element.GetDataType();
    if constexpr (std::is_same_v<T, OString>) {
        // Strings and numbers do not convert into each other: a string asked of a number is empty,
        // a number asked of a string is 0.
        return type == 4 ? static_cast<const DataSheetElement<OString>&>(element).mValue : OString();
    } else {
        switch (type) {
        case 0: return ConvertNumber<T>(static_cast<const DataSheetElement<int>&>(element).mValue);
        case 1: return ConvertNumber<T>(static_cast<const DataSheetElement<float>&>(element).mValue);
        case 2: return ConvertNumber<T>(static_cast<const DataSheetElement<bool>&>(element).mValue);
        case 3: return ConvertNumber<T>(static_cast<const DataSheetElement<char>&>(element).mValue);
        default: return T(0);
        }
    }
}

template <typename T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, OString>) {
        return a.length() == b.length() && a == b;
    } else if constexpr (std::is_floating_point_v<T>) {
        // NaN differs from itself, so without the second test storing NaN over NaN would mark the
        // sheet changed each time.
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

// ---- per-type writer and reader tables, indexed by the type index ----------

template <typename T>
void WriteValue(TextSerialiser& serial, const DataSheetElementBase& element) {
    serial << element.GetName() << static_cast<const DataSheetElement<T>&>(element).mValue;
}

using WriterFunc = void (*)(TextSerialiser&, const DataSheetElementBase&);
// The slot order is the type number (0 int, 1 float, 2 bool, 3 char, 4 OString). SaveSheet puts
// that number in the file, so reordering this table or the reader table would misread existing
// sheets.
constexpr WriterFunc kWriters[DataSheet::NElements] = {&WriteValue<int>, &WriteValue<float>, &WriteValue<bool>,
                                                       &WriteValue<char>, &WriteValue<OString>};

// Applies the element when its name and value were both there whole, whatever
// follows them (a file may end right after the last value). False when it was not.
template <typename T>
bool ReadValue(TextSerialiser& serial, DataSheet& sheet) {
    OString name;
    T value{};
    serial >> name;
    const bool bName = serial.IsLastValueComplete();
    serial >> value;
    if (!bName || !serial.IsLastValueComplete()) return false;
    // A name that occurs twice in the file ends up as one element holding the later value.
    sheet.SetElement<T>(name, value);
    return true;
}

using ReaderFunc = bool (*)(TextSerialiser&, DataSheet&);
constexpr ReaderFunc kReaders[DataSheet::NElements] = {&ReadValue<int>, &ReadValue<float>, &ReadValue<bool>,
                                                       &ReadValue<char>, &ReadValue<OString>};

template <typename T>
DataSheet::Value GetAsVariant(const DataSheet& sheet, const OString& name) {
    return DataSheet::Value(sheet.GetElement<T>(name));
}

using GetterFunc = DataSheet::Value (*)(const DataSheet&, const OString&);
constexpr GetterFunc kGetters[DataSheet::NElements] = {&GetAsVariant<int>, &GetAsVariant<float>,
                                                       &GetAsVariant<bool>, &GetAsVariant<char>,
                                                       &GetAsVariant<OString>};

} // namespace

DataSheet::DataSheet(const OString& path) : mStrPath(path) {}

DataSheet::~DataSheet() {
    SaveIfChanged();
    CloseSheet(false);
}

DataSheet::DataSheet(DataSheet&& other) noexcept
    : mStrPath(std::move(other.mStrPath)), mbOpened(other.mbOpened), mbChanged(other.mbChanged),
      mbDamaged(other.mbDamaged), mElements(std::move(other.mElements)), mNames(std::move(other.mNames)) {
    // With mbOpened false, the source's destructor neither saves nor closes, leaving file and
    // elements to the new owner.
    other.mbOpened = other.mbChanged = other.mbDamaged = false;
}

DataSheet& DataSheet::operator=(DataSheet&& other) noexcept {
    if (this == &other) return *this;
    FreeElements();
    mStrPath = std::move(other.mStrPath);
    mbOpened = other.mbOpened;
    mbChanged = other.mbChanged;
    mbDamaged = other.mbDamaged;
    mElements = std::move(other.mElements);
    mNames = std::move(other.mNames);
    other.FreeElements();
    other.mbOpened = other.mbChanged = other.mbDamaged = false;
    return *this;
}

bool DataSheet::OpenSheet() {
    if (mbOpened) return true;
    std::error_code error;
    const bool exists = std::filesystem::exists(PathText(mStrPath), error);
    // Only a failed check is logged; a file that is plainly absent gives a quiet false.
    if (error) {
        LoggerSystem::Log(eLogKind_Warning, "DataSheet: cannot examine \"%s\": %s\n", PathText(mStrPath),
                          error.message().c_str());
        return false;
    }
    if (!exists) return false;
    // Set before loading, since the readers go through SetElement, which refuses a closed sheet.
    mbOpened = true;
    LoadSheet();
    return true;
}

bool DataSheet::CloseSheet(bool save) {
    if (!mbOpened) return true;
    bool ok = true;
    // Unlike SaveIfChanged, an explicit save also writes an unchanged sheet; only a damaged one
    // that was not changed is left as it is on disk.
    if (save && (mbChanged || !mbDamaged)) ok = SaveSheet();
    FreeElements();
    mbOpened = false;
    mbChanged = false;
    mbDamaged = false;
    return ok;
}

// True also covers the case that nothing was written, so false means a write was tried and failed.
bool DataSheet::SaveIfChanged() {
    if (!mbOpened || !mbChanged || mbDamaged) return true;
    return SaveSheet();
}

void DataSheet::FreeElements() {
    for (DataSheetElementBase* element : mElements) DefaultAllocator<void>::Delete(element);
    mElements.clear();
    mNames.clear();
}

int64_t DataSheet::FindFirst(const OString& name) const {
    for (uint64_t i = 0; i < mElements.size(); ++i)
        if (mElements[i]->GetName() == name) return static_cast<int64_t>(i);
    return -1;
}

template <typename T>
bool DataSheet::SetElement(const OString& name, T value) {
    if (!mbOpened) return false;
    bool found = false;
    // The whole list is walked: each element of this name gets the value, and one is appended only
    // if none was found.
    for (uint64_t i = 0; i < mElements.size(); ++i) {
        DataSheetElementBase* element = mElements[i];
        if (!(element->GetName() == name)) continue;
        found = true;
        if (element->GetDataType() == DataSheetElement<T>::kDataType) {
            T& stored = static_cast<DataSheetElement<T>*>(element)->mValue;
            // Setting an equal value leaves mbChanged alone, so it causes no rewrite by
            // SaveIfChanged.
            if (!SameValue(stored, value)) {
                stored = value;
                mbChanged = true;
            }
        } else {
            // Another type under this name: the new type takes the element's place.
            auto* replacement = DefaultAllocator<void>::New<DataSheetElement<T>>(element->GetName(), value);
            // Deleted only now, as the replacement took its name from this element.
            DefaultAllocator<void>::Delete(element);
            mElements[i] = replacement;
            // The previous pointer led into the name of the deleted element.
            mNames[i] = replacement->GetName().c_str();
            mbChanged = true;
        }
    }
    if (found) return true;
    auto* element = DefaultAllocator<void>::New<DataSheetElement<T>>(name, value);
    mElements.push_back(element);
    mNames.push_back(element->GetName().c_str());
    mbChanged = true;
    return true;
}

// A stored number is converted to the type asked for, so a float 2.9 reads as int 2 and as bool
// true. An unknown name reads as 0 or an empty string.
template <typename T>
T DataSheet::GetElement(const OString& name) const {
    const int64_t i = FindFirst(name);
    if (i < 0) {
        if constexpr (std::is_same_v<T, OString>) return OString();
        else return T(0);
    }
    return ValueAs<T>(*mElements[static_cast<uint64_t>(i)]);
}

// The template bodies live in this source file, so other files can link only with the types listed
// here. A further type needs lines here, an entry in each table and a case in ValueAs.
template bool DataSheet::SetElement<int>(const OString&, int);
template bool DataSheet::SetElement<float>(const OString&, float);
template bool DataSheet::SetElement<bool>(const OString&, bool);
template bool DataSheet::SetElement<char>(const OString&, char);
template bool DataSheet::SetElement<OString>(const OString&, OString);
template int DataSheet::GetElement<int>(const OString&) const;
template float DataSheet::GetElement<float>(const OString&) const;
template bool DataSheet::GetElement<bool>(const OString&) const;
template char DataSheet::GetElement<char>(const OString&) const;
template OString DataSheet::GetElement<OString>(const OString&) const;

bool DataSheet::RemoveElement(const OString& name) {
    const int64_t found = FindFirst(name);
    if (found < 0) return false;
    const uint64_t i = static_cast<uint64_t>(found);
    DefaultAllocator<void>::Delete(mElements[i]);
    // The same removal on both arrays keeps an index meaning the same element in each.
    mElements.FastRemove(i);
    mNames.FastRemove(i);
    mbChanged = true;
    return true;
}

// The element's own type picks the getter, so the Value holds what was stored without conversion.
// An unknown name leaves type 0 and yields an int 0.
DataSheet::Value DataSheet::MagicGet(const OString& name) const {
    uint32_t type = 0;
    for (uint64_t i = mElements.size(); i > 0; --i) {
        if (mElements[i - 1]->GetName() == name) {
            type = mElements[i - 1]->GetDataType();
            break;
        }
    }
    return kGetters[type < NElements ? type : 0](*this, name);
}

// The layout is a block with the element count, then one block per element, named by its index and
// holding type, name and value. An int "lives" of 3 in first place becomes block _0 with 0, lives,
// 3.
bool DataSheet::SaveSheet() {
    TextSerialiser serial(PathText(mStrPath), TextSerialiser::eMode_Write);
    if (!serial.IsOpen()) return false;
    serial.InsertStartBlock("_Number Of Elements");
    serial << static_cast<uint64_t>(mElements.size());
    serial.InsertEndBlock("_Number Of Elements");
    for (uint64_t i = 0; i < mElements.size(); ++i) {
        // Appended rather than "_" + text, which GCC's Release build reports as a
        // possible overlapping copy (it is not).
        std::string strBlock("_");
        strBlock += std::to_string(i);
        const uint32_t type = mElements[i]->GetDataType();
        serial.InsertStartBlock(strBlock);
        serial << type;
        kWriters[type](serial, *mElements[i]);
        serial.InsertEndBlock(strBlock);
    }
    // The flags are cleared only when Close succeeds, so after a failed save the sheet still
    // counts as changed.
    const bool ok = serial.Close();
    if (ok) {
        mbChanged = false;
        mbDamaged = false;
    }
    return ok;
}

// Reads what SaveSheet writes and keeps each element that was whole. A problem sets mbDamaged and
// the load goes on, except when the blocks run out: with a count of 5 and three blocks, three
// elements stay and the loop stops at i = 3.
void DataSheet::LoadSheet() {
    TextSerialiser serial(PathText(mStrPath), TextSerialiser::eMode_Read);
    // A file that exists but cannot be opened counts as damaged, so the unchanged empty sheet is
    // not written over it.
    mbDamaged = !serial.IsOpen();
    // An empty file is a valid sheet without elements.
    const bool bHasText = serial.IsGood();
    uint64_t nCount = 0;
    serial.ConsumeStartBlock();
    if (bHasText && serial.IsEndOfValues()) mbDamaged = true;
    serial >> nCount;
    serial.ConsumeEndBlock();
    for (uint64_t i = 0; i < nCount; ++i) {
        serial.ConsumeStartBlock();
        // The count promised more blocks than the file holds: stop here instead of
        // inventing elements (the count may be anything up to 2^64).
        if (serial.IsEndOfValues()) {
            mbDamaged = true;
            break;
        }
        uint32_t type = 0;
        serial >> type;
        // A type number cut off by the end of the file must not choose a reader.
        if (!serial.IsLastValueComplete()) {
            mbDamaged = true;
        } else if (type < NElements) {
            if (!kReaders[type](serial, *this)) mbDamaged = true;
        } else {
            LoggerSystem::Log(eLogKind_Warning, "DataSheet: \"%s\": element %llu has unknown type %u; skipped\n",
                              PathText(mStrPath), static_cast<unsigned long long>(i), type);
            mbDamaged = true;
        }
        // A complete block still has its closing line ahead.
        if (!serial.IsGood()) mbDamaged = true;
        serial.ConsumeEndBlock();
    }
    if (mbDamaged)
        LoggerSystem::Log(eLogKind_Warning,
                          "DataSheet: \"%s\" is damaged; kept what could be read, the file will not be rewritten "
                          "unless the sheet is changed\n",
                          PathText(mStrPath));
    // The readers' SetElement calls raised this flag, though no caller has changed anything yet.
    mbChanged = false;
}

} // namespace Quorvane
