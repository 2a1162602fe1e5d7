// The component that marks where sound is heard: it registers itself with the
// sound system (which counts the listeners) and carries a range and a position
// that are stored and written to scene files. Its pool is the object model's
// AudioComponentPools, owned by the SceneSystem.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector4.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class AudioListener : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::AudioListener);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::AudioListener);
    static constexpr bool kMatchRealType = false;

    // maxRange in world units. Every constructor gives a new id and flags 0 and
    // registers the listener with the sound system, when there is one.
    explicit AudioListener(float maxRange = 0.0f);
    // The range and position copied; flags 0, no owner.
    AudioListener(const AudioListener& other);
    AudioListener& operator=(const AudioListener&) = default;
    ~AudioListener() override = default;

    static const char* GetCompileName() { return "Audio Listener"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Audio Listener"; }
    // A listener is not removed with its object (the next scene read clears the
    // pool); it only lets go of the object, which is about to be freed, so that a
    // save before then does not read the freed object's id.
    void GameObjectDestroy() override { mpOwner = nullptr; }
    // A copy in the listener pool (which registers too), not attached; null
    // when there is no pool.
    Component* Duplicate() const override;
    // The "Audio Listener" block: the common values, max range, position x, y, z.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;

    // World units.
    float GetMaxRange() const { return mfMaxRange; }
    void SetMaxRange(const float& range) { mfMaxRange = range; }
    float GetPositionX() const { return mfPosition[0]; }
    float GetPositionY() const { return mfPosition[1]; }
    float GetPositionZ() const { return mfPosition[2]; }
    void SetPosition(float x, float y, float z) {
        mfPosition[0] = x;
        mfPosition[1] = y;
        mfPosition[2] = z;
    }
    // The position sound is heard at, as {x, y, z} in world units; the setter takes
    // the vector's x, y and z. Sounds play in 2D, so it is stored only.
    const float* GetSoundPosition() const { return mfPosition; }
    void SetSoundPosition(const Math::Vector4& position) { SetPosition(position[0], position[1], position[2]); }

private:
    void Register();

    float mfMaxRange;
    float mfPosition[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace Quorvane
