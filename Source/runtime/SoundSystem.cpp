/*
 * Plays sounds for the sources in the current pool and owns the audio back end, the loaded sounds
 * and the volume groups. PreInit picks a back end, Init starts it and loads the audio files of the
 * resource folder, and PostInit builds the groups. Each frame Update sends changed volumes,
 * refreshes active sources and starts those that asked for it; PostUpdate then stops the channels
 * of removed sources and frees those sources. mChannels lists started channels, and mSounds caches
 * sounds by file name.
 */
#include "runtime/SoundSystem.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/OString.h"
#include "foundation/RelativeEqual.h"
#include "platform/sdl/PlatformSdlAudio.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/SoundSource.h"
#include "runtime/SoundSourcePool.h"

namespace Quorvane {

namespace {

const OString kGroupNames[SoundSystem::kGroupCount] = {"BGM", "FX", "Master"};

FileSystem* GetFiles() { return EngineCore::GetInstance()->GetSystem<FileSystem>(); }

} // namespace

SoundSystem::SoundSystem(std::unique_ptr<PlatformAudio> pAudio) : mpAudio(std::move(pAudio)) {}

SoundSystem::~SoundSystem() {
    // Without a Shutdown (an Init that failed), the sounds go with the back end.
    mSounds.clear();
    if (mpAudio)
        mpAudio->Close();
    mpAudio.reset();
}

// An index outside the groups falls back to Master, so the array is never read out of bounds.
const OString& SoundSystem::GetGroupName(uint32_t index) {
    return kGroupNames[index < kGroupCount ? index : kMasterGroup];
}

const PlatformAudioChannelGroup& SoundSystem::GetGroup(uint32_t index) const {
    return mGroups[index < kGroupCount ? index : kMasterGroup];
}

const PlatformAudioChannelGroup& SoundSystem::GetGroupOfType(eSoundType eType) const {
    // The type comes from scene files: anything but a group index plays in "Master".
    return GetGroup(static_cast<uint32_t>(eType));
}

void SoundSystem::PreInit() {
    // A back end passed to the constructor is kept; SDL is only the default.
    if (!mpAudio)
        mpAudio = std::make_unique<PlatformSdlAudio>();
    mChannels.reserve(mChannels.size() + kChannelReserve);
}

bool SoundSystem::Init() {
    if (!mpAudio)
        return false;
    const ePlatformAudioResult eResult = mpAudio->Init(kMaxChannels, 0);
    if (eResult != ePlatformAudioResult_Ok) {
        LoggerSystem::Log(eLogKind_Error, "SoundSystem: the audio back end did not start (%s); no sound this run\n",
                          PlatformAudioResultText(eResult));
        return false;
    }
    // A successful start can still leave an error text, which is logged as a warning and does not
    // fail Init.
    if (!mpAudio->GetLastError().empty())
        LoggerSystem::Log(eLogKind_Warning, "SoundSystem: %s\n", mpAudio->GetLastError().c_str());

    FileSystem* pFiles = GetFiles();
    if (!pFiles)
        return true;
    const std::string strFolder = pFiles->GetFolderPath(eFileDir_Resource) + "/Audio/";
    const AutoArray<OString> paths = pFiles->ListFilePaths(OString(strFolder.c_str()));
    for (const OString& path : paths) {
        // The walk lists sub-folders too; they are no sounds.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path.c_str(), error))
            continue;
        // Only the bare name is passed on. It is also the key LoadSound caches by, so later
        // requests for the file find it already loaded.
        const std::string strName = std::filesystem::path(path.c_str()).filename().string();
        LoadSound(OString(strName.c_str()));
    }
    return true;
}

void SoundSystem::PostInit() {
    if (!mpAudio)
        return;
    for (uint32_t i = 0; i < kGroupCount; ++i)
        mpAudio->CreateChannelGroup(kGroupNames[i].c_str(), &mGroups[i]);
    mGroups[kMasterGroup].AddGroup(mGroups[eSoundType_BGM], true);
    mGroups[kMasterGroup].AddGroup(mGroups[eSoundType_FX], true);
}

void SoundSystem::Update(float /*dt*/) {
    if (!mpAudio)
        return;
    mpAudio->Update();
    // Volumes set before PostInit wait here: the flag stays set until the groups exist, then all
    // three are sent together.
    if (mbVolumesDirty && !mGroups[kMasterGroup].IsNull()) {
        mGroups[kMasterGroup].SetVolume(mfMaster);
        mGroups[eSoundType_BGM].SetVolume(mfBGM);
        mGroups[eSoundType_FX].SetVolume(mfFX);
        mbVolumesDirty = false;
    }
    SoundSourcePool* pPool = SoundSourcePool::GetCurrent();
    if (!pPool)
        return;
    pPool->ForEachSource([this](SoundSource& source, uint32_t nFlags) {
        if (!(nFlags & SoundSourcePool::kFlagActive))
            return;
        // The source updates first, because a looping source whose channel has ended sets
        // mbStartRequest there and is then restarted in this same pass.
        source.Update(0.0f);
        if (source.mbStartRequest && source.mpSound)
            StartSource(source);
    });
}

void SoundSystem::StartSource(SoundSource& source) {
    // One source plays one channel: the old one stops even when the list has
    // already forgotten it.
    if (!source.mChannel.IsNull())
        RemoveChannel(source.mChannel);
    PlatformAudioChannel started;
    const ePlatformAudioResult eResult = mpAudio->PlaySound(source.mpSound->GetPlatformSound(),
                                                            GetGroupOfType(source.meType), false, &started);
    if (eResult != ePlatformAudioResult_Ok) {
        // No channel to keep: a failed start leaves the source without one and the
        // list as it was. A loop asks again next frame; a one-shot is dropped.
        source.mChannel = Channel();
        source.mbPlaying = false;
        source.mbStartRequest = source.mbLoop;
        if (eResult != ePlatformAudioResult_ChannelAlloc)
            LoggerSystem::Log(eLogKind_Warning, "SoundSystem: %s did not start (%s)\n",
                              source.mpSound->GetName().c_str(), PlatformAudioResultText(eResult));
        return;
    }
    source.mChannel = Channel(started);
    source.mbStartRequest = false;
    source.mbPlaying = true;
    mChannels.push_back(source.mChannel);
}

// Stops the channel in any case, then drops the first matching list entry; a channel that is not
// listed is no error.
void SoundSystem::RemoveChannel(const Channel& channel) {
    channel.Stop();
    for (uint64_t i = 0; i < mChannels.size(); ++i) {
        if (mChannels[i] == channel) {
            mChannels.FastRemove(i);
            return;
        }
    }
}

void SoundSystem::PostUpdate() {
    if (SoundSourcePool* pPool = SoundSourcePool::GetCurrent()) {
        pPool->ForEachSource([this](SoundSource& source, uint32_t nFlags) {
            // Channels must be stopped before FreeMarkedSources, as the channel handle is reached
            // through the source.
            if ((nFlags & SoundSourcePool::kFlagRemove) && !source.mChannel.IsNull())
                RemoveChannel(source.mChannel);
        });
        pPool->FreeMarkedSources();
        pPool->FreeMarkedListeners();
    }
    // Channels of sources freed elsewhere (a scene change) would otherwise stay in
    // the list for good, and every start searches it.
    for (uint64_t i = mChannels.size(); i-- > 0;)
        if (!mChannels[i].IsPlaying())
            mChannels.FastRemove(i);
}

// Sounds are released while the back end is still open. The groups are reset last, so no handle to
// the closed back end stays in mGroups.
void SoundSystem::Shutdown() {
    for (auto& entry : mSounds)
        entry.second->GetPlatformSound().Release();
    mSounds.clear();
    mChannels.clear();
    if (mpAudio) {
        mpAudio->Close();
        mpAudio->Release();
    }
    for (PlatformAudioChannelGroup& group : mGroups)
        group = PlatformAudioChannelGroup();
}

// Returns false and changes nothing for NaN or a value nearly equal to the stored one. Otherwise
// the dirty flag makes a later Update send the new volume to the groups.
bool SoundSystem::SetVolume(float& fStored, float fVolume) {
    if (std::isnan(fVolume) || Math::RelativeEqual(fStored, fVolume))
        return false;
    fStored = fVolume;
    mbVolumesDirty = true;
    return true;
}

void SoundSystem::SetMaster(float fVolume) { SetVolume(mfMaster, fVolume); }
void SoundSystem::SetBGM(float fVolume) { SetVolume(mfBGM, fVolume); }
void SoundSystem::SetFX(float fVolume) { SetVolume(mfFX, fVolume); }

void SoundSystem::StopAll() {
    SoundSourcePool* pPool = SoundSourcePool::GetCurrent();
    if (!pPool)
        return;
    // Works through the pool's sources rather than mChannels; PostUpdate later drops list entries
    // that no longer play.
    pPool->ForEachSource([](SoundSource& source, uint32_t) {
        if (!source.mChannel.IsNull())
            source.mChannel.Stop();
    });
}

// A bare name is looked up through the resource folder and may come back empty. A relative path
// with a slash is joined to the working folder: "music/a.ogg" with working folder "/game" gives
// "/game/music/a.ogg".
std::string SoundSystem::ResolveSoundPath(const std::string& name) const {
    FileSystem* pFiles = GetFiles();
    if (name.find('/') == std::string::npos)
        return pFiles ? pFiles->GetFullPath(name, eFileDir_Resource) : name;
    // A path is taken as it is; relative paths start at the working folder.
    if (pFiles && std::filesystem::path(name).is_relative()) {
        const std::string strWorking = pFiles->GetFolderPath(eFileDir_Working);
        if (!strWorking.empty())
            return strWorking + "/" + name;
    }
    return name;
}

Sound* SoundSystem::LoadSound(const OString& name) {
    if (!mpAudio || name.length() == 0)
        return nullptr;
    const std::string strName = name.c_str();
    const size_t nSlash = strName.rfind('/');
    // The key is the part after the last slash, so "music/a.ogg" and "a.ogg" share the entry
    // "a.ogg".
    const std::string strKey = nSlash == std::string::npos ? strName : strName.substr(nSlash + 1);
    // The cache first: finding a bare name walks the whole resource folder.
    const auto found = mSounds.find(strKey);
    if (found != mSounds.end())
        return found->second.get();

    const std::string strPath = ResolveSoundPath(strName);
    if (strPath.empty()) {
        LoggerSystem::Log(eLogKind_Warning, "SoundSystem: no sound file %s below the resource folder\n",
                          strName.c_str());
        return nullptr;
    }
    PlatformAudioSound sound;
    const ePlatformAudioResult eResult = mpAudio->CreateSound(strPath.c_str(), kSoundMode, &sound);
    if (eResult != ePlatformAudioResult_Ok) {
        LoggerSystem::Log(eLogKind_Warning, "SoundSystem: %s (%s); its sources stay silent\n",
                          mpAudio->GetLastError().c_str(), PlatformAudioResultText(eResult));
        return nullptr;
    }
    float fFrequency = 0.0f;
    sound.GetDefaultFrequency(&fFrequency);
    auto pSound = std::make_unique<Sound>(sound, strKey, fFrequency);
    // Taken before the move empties pSound. The map owns the sound, so the returned pointer is
    // valid only until mSounds is cleared.
    Sound* pResult = pSound.get();
    mSounds.emplace(strKey, std::move(pSound));
    return pResult;
}

// Registering the same listener again returns its first index. A new one gets the current count:
// with two already present, the back end is told of 3 and the new index is 2.
uint8_t SoundSystem::RegisterListener(const AudioListener* pListener) {
    const auto found = mListeners.find(pListener);
    if (found != mListeners.end())
        return found->second;
    const size_t nCount = mListeners.size();
    if (mpAudio)
        mpAudio->Set3DNumListeners(static_cast<int>(nCount + 1));
    const uint8_t nIndex = static_cast<uint8_t>(nCount);
    mListeners.emplace(pListener, nIndex);
    return nIndex;
}

} // namespace Quorvane
