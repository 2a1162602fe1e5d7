/*
 * Turns an object to the wanted side by flipping the sign of its x scale, judged after
 * ThroughParent.
 */
#include "game/player/MirrorScaleToFacing.h"

#include "foundation/Vector4.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace Quorvane {

void MirrorScaleToFacing(GameObject* object, bool facingRight) {
    if (!object) return;
    Transform& transform = object->GetTransform();
    const Math::Vector4 scale = transform.GetScale();
    const Math::Vector4 v = GameAccess::ThroughParent(transform, scale);
    // An x of -2 becomes 2 when facing right; an x of exactly 0 passes neither test and is left
    // alone.
    if ((facingRight && v[0] < 0.0f) || (!facingRight && v[0] > 0.0f))
        transform.SetScale(Math::Vector4(-v[0], v[1], v[2], 0.0f));
}

} // namespace Quorvane
