// Flag bits shared by game objects and components (their 32-bit flag words).
#pragma once

#include <cstdint>

namespace Quorvane {

enum eObjFlag : uint32_t {
    eObjFlag_None = 0,
    eObjFlag_Active = 0x1,
    // Objects only: the physics step leaves a dragged object where it is.
    eObjFlag_Dragging = 0x2,
    // Render layers: a camera draws an object when their words share one of these.
    eObjFlag_Layer1 = 0x20,
    eObjFlag_Layer2 = 0x40,
    // Objects: skipped by the wake and initialisation passes (still saved).
    // Components: not attached by the reader, not initialised, not saved, and not
    // freed by a scene change.
    eObjFlag_EditorOnly = 0x20000000,
    eObjFlag_Transparent = 0x40000000,
    // Marked for removal: the owner of the storage frees it in its next PostUpdate.
    eObjFlag_Remove = 0x80000000,
};

} // namespace Quorvane
