// The spawn template of an Emitter: every new particle is a copy of these values,
// after the emitter's spawn affectors have shaped them. Held by value in its emitter;
// never written to files (an emitter always starts from these defaults).
#pragma once

#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "foundation/Vector4.h"

namespace Quorvane {

struct GfxParticle {
    Math::Vector4 mColour{1.0f, 1.0f, 1.0f, 1.0f}; // RGBA, 0 to 1
    Math::Vector3 mPosition{0.0f, 0.0f, 0.0f};     // relative to the owner object, world units
    Math::Vector2 mSize{100.0f, 100.0f};           // width and height, world units
    Math::Vector4 mUV{0.0f, 0.0f, 1.0f, 1.0f};     // u0, v0, u1, v1
    float mfRotation = 0.0f;                       // radians
    float mfRotationalVelocity = 0.0f;             // radians per second
    float mfRotationalAcceleration = 0.0f;         // radians per second squared
    Math::Vector3 mVelocity{0.0f, 0.0f, 0.0f};     // world units per second
    Math::Vector3 mAcceleration{0.0f, 0.0f, 0.0f}; // world units per second squared
    float mfLifetime = -1.0f;                      // seconds; 0 or less never expires
};

} // namespace Quorvane
