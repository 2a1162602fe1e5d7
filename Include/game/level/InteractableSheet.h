// The designers' data sheet "Interactable", shared by the level props for their shake
// and topple tuning: opens it through the database system and reads float keys into
// a prop's fields. Static functions only; the database system owns the sheet.
#pragma once

#include <initializer_list>

namespace Quorvane {

class InteractableSheet {
public:
    static constexpr const char* kName = "Interactable";

    struct Key {
        const char* mpName;
        float* mpField;
    };

    // When the sheet opens (it must be registered in the settings), each key in list
    // order into its field, a key missing from the sheet reading 0; gives true. When
    // it does not, the fields keep their values and it gives false.
    static bool Read(std::initializer_list<Key> keys);
};

} // namespace Quorvane
