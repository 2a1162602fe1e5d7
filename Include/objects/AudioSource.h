// The component that plays one sound on its object. The playing itself (sound,
// channel, volume, frequency, pitch, looping, the start request) is the runtime's
// SoundSource, which the sound system serves; this adds the component identity,
// play-on-start, the stored distances and the scene file block. Its pool belongs to
// the object model (the sound system sits below it): SceneSystem::GetAudioComponents.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"
#include "runtime/SoundSource.h"
#include "runtime/eSoundType.h"

namespace Quorvane {

class AudioSource : public Component, public SoundSource {
public:
    static constexpr uint32_t kFamily = 5;
    static constexpr uint32_t kRealType = 6;
    static constexpr bool kMatchRealType = false;

    AudioSource() = default;
    // A new id, the flags and settings copied; no sound or channel, not playing,
    // paused or waiting.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override = default;

    static const char* GetCompileName() { return "Audio Source"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Audio Source"; }
    // Takes the named sound from the sound system and turns play-on-start into a
    // start request. A sound that cannot be had keeps its name, so a scene saved
    // where it is missing still names it.
    void Init() override;
    // Marks for removal and stops the channel.
    void GameObjectDestroy() override;
    Component* Duplicate() const override;
    // The "Audio" block: the common values, type, play on start, loop, the quoted
    // file name, volume, frequency, pitch, min and max distance.
    void Serialise(TextSerialiser& serial) const override;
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

private:
    bool mbPlayOnStart = true;
    float mfMinDistance = 0.1f;
    float mfMaxDistance = 10000.0f;
};

} // namespace Quorvane
