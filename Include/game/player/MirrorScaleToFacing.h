// The facing rule every skill behaviour applies to its own object when it is told
// which way the caster faces: the object's X scale, taken to world space through
// its parent, is made positive for facing right and negative for facing left.
#pragma once

namespace Quorvane {

class GameObject;

// With a parent, v := the parent's world matrix times the local scale (w 0), else
// the local scale. When v.x points the other way (facing right with v.x < 0, or
// left with v.x > 0) the local scale becomes (-v.x, v.y, v.z, 0); an X of exactly
// 0, or one already on the requested side, changes nothing. Null: nothing.
void MirrorScaleToFacing(GameObject* object, bool facingRight);

} // namespace Quorvane
