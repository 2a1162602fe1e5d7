// The component that marks where sound is heard: a range and a position that are
// stored and written to scene files. Kept by the object model for the same reason
// as AudioSource; its pool is SceneSystem::GetAudioComponents.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class AudioListener : public Component {
public:
    static constexpr uint32_t kFamily = 8;
    static constexpr uint32_t kRealType = 13;
    static constexpr bool kMatchRealType = false;

    // maxRange in world units.
    explicit AudioListener(float maxRange = 0.0f) : mfMaxRange(maxRange) {}
    // A new id, flags 0, the range and position copied.
    AudioListener(const AudioListener& other);
    AudioListener& operator=(const AudioListener&) = default;
    ~AudioListener() override = default;

    static const char* GetCompileName() { return "Audio Listener"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Audio Listener"; }
    // A listener is not removed with its object (the next scene read clears the
    // pool); it only lets go of the object, which is about to be freed.
    void GameObjectDestroy() override { mpOwner = nullptr; }
    Component* Duplicate() const override;
    // The "Audio Listener" block: the common values, max range, position x, y, z.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;

    float GetMaxRange() const { return mfMaxRange; }
    void SetMaxRange(const float& range) { mfMaxRange = range; }
    // World units.
    float GetPositionX() const { return mfPosition[0]; }
    float GetPositionY() const { return mfPosition[1]; }
    float GetPositionZ() const { return mfPosition[2]; }
    void SetPosition(float x, float y, float z) {
        mfPosition[0] = x;
        mfPosition[1] = y;
        mfPosition[2] = z;
    }

private:
    float mfMaxRange;
    float mfPosition[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace Quorvane
