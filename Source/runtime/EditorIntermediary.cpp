/*
 * Supplies lifecycle methods that do nothing beyond reporting a successful Init.
 */
#include "runtime/EditorIntermediary.h"

namespace Quorvane {

bool EditorIntermediary::Init() {
    return true;
}

void EditorIntermediary::Update(float /*dt*/) {}

void EditorIntermediary::Shutdown() {}

} // namespace Quorvane
