// The states a text can show, each with its own colour in the text renderer (the
// menus use normal and highlighted for their buttons).
#pragma once

#include <cstdint>

namespace Quorvane::TextEditor {

enum eTextState : int32_t {
    eTextState_Normal = 0,
    eTextState_Highlighted = 1,
    eTextState_Pressed = 2,
    eTextState_Disabled = 3,
};

} // namespace Quorvane::TextEditor
