// The component that plays one sound on its object: which sound, its type (music
// or effects), volume, frequency and pitch, looping and starting on its own. The
// object model keeps it (the sound system sits below the object model, so the
// component and its pool live here); its pool is SceneSystem::GetAudioComponents.
// The back end that actually plays it is the sound system's.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class AudioSource : public Component {
public:
    static constexpr uint32_t kFamily = 5;
    static constexpr uint32_t kRealType = 6;
    static constexpr bool kMatchRealType = false;

    // Channel group of a source: 0 music ("BGM"), 1 effects ("FX").
    enum eSoundType : uint32_t {
        eSoundType_BGM = 0,
        eSoundType_FX = 1,
    };

    AudioSource() = default;
    // A new id, the flags and settings copied; not playing, paused or waiting.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = default;
    ~AudioSource() override = default;

    static const char* GetCompileName() { return "Audio Source"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Audio Source"; }
    // Turns play-on-start into a start request.
    void Init() override;
    Component* Duplicate() const override;
    // The "Audio" block: the common values, type, play on start, loop, the quoted
    // file name, volume, frequency, pitch, min and max distance.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;

    // Kept within [0, 3].
    void SetVolume(float volume);
    float GetVolume() const { return mfVolume; }
    // A multiplier of 44100 Hz.
    void SetFrequency(float frequency) { mfFrequency = frequency; }
    float GetFrequency() const { return mfFrequency; }
    void SetPitch(float pitch) { mfPitch = pitch; }
    float GetPitch() const { return mfPitch; }
    // World units; stored and written only.
    void SetMinMax(float minDistance, float maxDistance) {
        mfMinDistance = minDistance;
        mfMaxDistance = maxDistance;
    }
    float GetMinDistance() const { return mfMinDistance; }
    float GetMaxDistance() const { return mfMaxDistance; }
    void SetSoundType(eSoundType type) { meType = type; }
    eSoundType GetSoundType() const { return meType; }
    void SetLoop(bool loop) { mbLoop = loop; }
    bool IsALoop() const { return mbLoop; }
    void SetPlayOnStart(bool play) { mbPlayOnStart = play; }
    bool GetPlayOnStart() const { return mbPlayOnStart; }
    const std::string& GetFileName() const { return mStrFileName; }
    void SetFileName(const std::string& name) { mStrFileName = name; }
    // A start request is cleared while the source plays.
    void SetReady(bool ready) { mbStartRequest = mbPlaying ? false : ready; }
    bool IsReady() const { return mbStartRequest; }
    bool IsPaused() const { return mbPaused; }
    bool IsPlaying() const { return mbPlaying; }

private:
    eSoundType meType = eSoundType_BGM;
    bool mbPlayOnStart = true;
    bool mbLoop = false;
    bool mbPaused = false;
    bool mbPlaying = false;
    bool mbStartRequest = false;
    float mfVolume = 1.0f;
    float mfFrequency = 1.0f;
    float mfPitch = 1.0f;
    float mfMinDistance = 0.1f;
    float mfMaxDistance = 10000.0f;
    std::string mStrFileName = "Samsara.mp3";
};

} // namespace Quorvane
