// Engine system 6: plays the game's sound. It owns the audio back end (the
// platform layer's mixer on an SDL device, or on a silent output when there is no
// device), the channel groups "BGM" and "FX" under "Master" with their volumes,
// the cache of loaded sounds by file name, and the list of channels it started.
// Sound is played only through sources: a source asks for a start and the system
// serves it in its next Update, in the group of the source's type. The audio
// components live in the object model's pools, reached through SoundSourcePool.
// EngineCore owns the system; it has no settings block values.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/AutoArray.h"
#include "platform/PlatformAudio.h"
#include "platform/PlatformAudioChannelGroup.h"
#include "runtime/Channel.h"
#include "runtime/Sound.h"
#include "runtime/Systems.h"
#include "runtime/eSoundType.h"

class OString;

namespace Quorvane {

class AudioListener;
class SoundSource;

class SoundSystem : public Systems {
public:
    // Channels that can play at once.
    static constexpr int kMaxChannels = 512;
    // The creation mode of every sound (3D, whole in memory, inverse and linear
    // roll-off, low memory); the back end decodes every sound whole regardless.
    static constexpr uint32_t kSoundMode = 0x08300110u;
    // The groups by index: 0 "BGM" and 1 "FX" (the source types), 2 "Master".
    static constexpr uint32_t kGroupCount = 3;
    static constexpr uint32_t kMasterGroup = 2;
    // Room kept in the channel list beyond what it holds at start-up.
    static constexpr uint64_t kChannelReserve = 100;

    // pAudio: the back end to play through (tests hand in a fake); without one
    // PreInit makes the SDL back end.
    explicit SoundSystem(std::unique_ptr<PlatformAudio> pAudio = nullptr);
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Makes the back end (unless one was handed in) and reserves the channel list.
    void PreInit() override;
    // Starts the back end (false, and the system is dropped, only when it cannot
    // start at all: a machine without a sound device still gets the silent output),
    // then loads every sound below "Resource/Audio/".
    bool Init() override;
    // Makes the three groups and hangs "BGM" and "FX" under "Master".
    void PostInit() override;
    // Moves the back end on, pushes changed volumes, refreshes every active
    // source's channel and starts the sources that asked for a start. dt unused.
    void Update(float dt) override;
    // Stops the channels of the sources marked for removal and frees those sources
    // and the marked listeners; forgets channels that have ended.
    void PostUpdate() override;
    // Frees every sound and closes the back end; every channel handle goes dead.
    void Shutdown() override;

    // Linear gains of the groups, each set only when it differs from the stored one
    // by more than 1e-7 of the larger; a change is pushed in the next Update.
    void SetMaster(float fVolume);
    void SetBGM(float fVolume);
    void SetFX(float fVolume);
    float GetMaster() const { return mfMaster; }
    float GetBGM() const { return mfBGM; }
    float GetFX() const { return mfFX; }
    bool AreVolumesDirty() const { return mbVolumesDirty; }

    // Stops the channel of every source that has one, active or not; the sources
    // keep their (now dead) channels and the channel list is left as it is.
    void StopAll();

    // The cached sound of that file name, or a newly loaded one; null when it
    // cannot be loaded (logged; not cached, so a later call tries again). A bare
    // name is looked for below the resource folder; a name with a "/" is opened as
    // the path it is (relative to the working folder) and cached under the text
    // after the last "/".
    Sound* LoadSound(const OString& name);
    // Registers a listener and returns its index (0 for the first); a listener
    // already registered gets its old index and nothing else happens. Entries are
    // never removed.
    uint8_t RegisterListener(const AudioListener* pListener);

    // The name of group index 0, 1 or 2: "BGM", "FX", "Master".
    static const OString& GetGroupName(uint32_t index);

    // For tests and tools. The back end (closed by Shutdown, deleted with the system).
    PlatformAudio* GetPlatformAudio() const { return mpAudio.get(); }
    // Group index 0 "BGM", 1 "FX", 2 "Master" (a null group before PostInit).
    const PlatformAudioChannelGroup& GetGroup(uint32_t index) const;
    // The group a source of that type plays in; "Master" for a type without a group.
    const PlatformAudioChannelGroup& GetGroupOfType(eSoundType eType) const;
    // The channels started and not yet known to be over, in start order with
    // removals by swap-with-last.
    const AutoArray<Channel>& GetChannels() const { return mChannels; }
    const std::map<std::string, std::unique_ptr<Sound>>& GetSounds() const { return mSounds; }
    size_t GetListenerCount() const { return mListeners.size(); }

private:
    bool SetVolume(float& fStored, float fVolume);
    // Stops the channel and takes it out of the list when it is there.
    void RemoveChannel(const Channel& channel);
    // Step b of the source walk: start the source's sound, stopping its old channel.
    void StartSource(SoundSource& source);
    // Where the file of a sound name is; "" when a bare name is found nowhere.
    std::string ResolveSoundPath(const std::string& name) const;

    float mfMaster = 1.0f;
    float mfBGM = 1.0f;
    float mfFX = 1.0f;
    bool mbVolumesDirty = true;
    std::unique_ptr<PlatformAudio> mpAudio;
    // Keyed by file name, compared bytewise.
    std::map<std::string, std::unique_ptr<Sound>> mSounds;
    std::unordered_map<const AudioListener*, uint8_t> mListeners;
    PlatformAudioChannelGroup mGroups[kGroupCount];
    AutoArray<Channel> mChannels;
};

} // namespace Quorvane
