// The component that plays one sound on its object. The playing itself (sound,
// channel, volume, frequency, pitch, looping, the start request) is the runtime's
// SoundSource, which the sound system serves every frame; this adds the component
// identity, play-on-start, the stored distances and position, and the "Audio"
// record of scene files. Its pool is the object model's AudioComponentPools, owned
// by the SceneSystem (the sound system sits below the object model).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector4.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"
#include "runtime/SoundSource.h"
#include "runtime/eSoundType.h"

namespace Quorvane {

class AudioSource : public Component, public SoundSource {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::AudioSource);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::AudioSource);
    static constexpr bool kMatchRealType = false;

    // A new id; play on start, distances 0.1 and 10000, the SoundSource defaults.
    AudioSource() = default;
    // A new id, the flags and settings copied; no owner, sound or channel, and not
    // playing, paused or waiting.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override = default;

    static const char* GetCompileName() { return "Audio Source"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Audio Source"; }
    // Takes the sound of the file name from the sound system (none, and an empty
    // name, when it cannot be loaded; without a sound system the name stays and
    // the source is silent), then turns play-on-start into a start request.
    void Init() override;
    // Marks for removal and stops the channel.
    void GameObjectDestroy() override;
    // A copy in the audio source pool, not attached; null when there is no pool.
    Component* Duplicate() const override;
    // The "Audio" block: the common values, type, play on start, loop, the quoted
    // file name, volume, frequency, pitch, min and max distance.
    void Serialise(TextSerialiser& serial) const override;
    // Reads the block; a value missing reads 0 (the name ""). The sound is looked
    // up by Init, not here.
    void Unserialise(TextSerialiser& serial) override;

    // World units; stored and written only.
    void SetMinMax(float minDistance, float maxDistance) {
        mfMinDistance = minDistance;
        mfMaxDistance = maxDistance;
    }
    float GetMinDistance() const { return mfMinDistance; }
    float GetMaxDistance() const { return mfMaxDistance; }
    void SetPlayOnStart(bool play) { mbPlayOnStart = play; }
    bool GetPlayOnStart() const { return mbPlayOnStart; }

    // The position the sound comes from, as {x, y, z} in world units; the setter
    // takes the vector's x, y and z. Sounds are not placed in 3D, so it is stored only.
    const float* GetSoundPosition() const { return mfPosition; }
    void SetSoundPosition(const Math::Vector4& position);

private:
    float mfPosition[3] = {0.0f, 0.0f, 0.0f};
    bool mbPlayOnStart = true;
    float mfMinDistance = 0.1f;
    float mfMaxDistance = 10000.0f;
};

} // namespace Quorvane
