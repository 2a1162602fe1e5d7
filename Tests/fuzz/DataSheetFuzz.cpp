// Fuzz target of the data sheet reader: the input is a ".qdata" file, opened by
// DataSheet::OpenSheet. Every element is read by name as every type, then the
// sheet is saved (a damaged one after a change, since it is never rewritten
// unchanged) and opened again: what the writer made must read back undamaged, with
// the same names and types, and save to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/OString.h"
#include "fuzz/FuzzSupport.h"
#include "objects/DataSheet.h"
#include "objects/DataSheetElementBase.h"

using Quorvane::DataSheet;

namespace {

struct Shape {
    std::vector<std::string> maNames;
    std::vector<uint32_t> maTypes;
    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const DataSheet& sheet) {
    Shape shape;
    const auto& elements = sheet.GetAllElements();
    const auto& names = sheet.GetAllNames();
    QUORVANE_FUZZ_CHECK(elements.size() == names.size());
    for (uint64_t i = 0; i < elements.size(); ++i) {
        QUORVANE_FUZZ_CHECK(elements[i] != nullptr);
        QUORVANE_FUZZ_CHECK(names[i] == elements[i]->GetName().c_str());
        QUORVANE_FUZZ_CHECK(elements[i]->GetDataType() < DataSheet::NElements);
        shape.maNames.emplace_back(names[i]);
        shape.maTypes.push_back(elements[i]->GetDataType());
    }
    return shape;
}

void ReadEveryWay(const DataSheet& sheet) {
    for (const char* name : sheet.GetAllNames()) {
        const OString key(name);
        volatile int i = sheet.GetElement<int>(key);
        volatile float f = sheet.GetElement<float>(key);
        volatile bool b = sheet.GetElement<bool>(key);
        volatile char c = sheet.GetElement<char>(key);
        const OString s = sheet.GetElement<OString>(key);
        const DataSheet::Value v = sheet.MagicGet(key);
        QUORVANE_FUZZ_CHECK(v.Index() < DataSheet::NElements);
        (void)i, (void)f, (void)b, (void)c, (void)s;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("Sheet.qdata", data, size);
    const OString sheetPath(path.c_str());

    Shape written;
    {
        DataSheet sheet(sheetPath);
        QUORVANE_FUZZ_CHECK(sheet.OpenSheet());
        ShapeOf(sheet);
        ReadEveryWay(sheet);
        if (sheet.IsDamaged())
            sheet.SetElement<int>(OString("Fuzz_Mark"), 1);
        written = ShapeOf(sheet);
        QUORVANE_FUZZ_CHECK(sheet.CloseSheet(true));
    }
    const std::string first = QuorvaneFuzz::ReadFile(path);

    DataSheet again(sheetPath);
    QUORVANE_FUZZ_CHECK(again.OpenSheet());
    QUORVANE_FUZZ_CHECK(!again.IsDamaged());
    QUORVANE_FUZZ_CHECK(ShapeOf(again) == written);
    ReadEveryWay(again);
    // Unchanged and undamaged: a save writes what it read.
    QUORVANE_FUZZ_CHECK(again.CloseSheet(true));
    QUORVANE_FUZZ_CHECK(QuorvaneFuzz::ReadFile(path) == first);
    return 0;
}
