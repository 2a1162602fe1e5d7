/*
 * Runs a sound system around one mixer and hands out handles to its groups, sounds and channels.
 * Init opens the back end's output, builds the mixer at the rate it reports and starts the output;
 * Close takes this down. Without a mixer, calls that need one return Uninitialized. LockOutput and
 * UnlockOutput enclose work on the mixer that the device thread must not see half done. A registry
 * of live systems lets a handle find out whether its system still exists.
 */
#include "platform/PlatformAudio.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <vector>

namespace Quorvane {

namespace {

// Every PlatformAudio alive, so a handle can tell a destroyed system from a live one.
std::mutex& RegistryMutex() {
    // Built on first use, so a global PlatformAudio in another source file can register before
    // this file's own globals exist.
    static std::mutex mutex;
    return mutex;
}

std::vector<const PlatformAudio*>& Registry() {
    static std::vector<const PlatformAudio*> systems;
    return systems;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    file.seekg(0, std::ios::end);
    const std::streamoff nSize = file.tellg();
    // tellg gives -1 on failure. An empty file is read successfully as no bytes, and the decoder
    // then rejects it for its missing header.
    if (nSize < 0)
        return false;
    file.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(nSize));
    if (nSize > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), nSize))
        return false;
    return true;
}

} // namespace

PlatformAudio::PlatformAudio() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry().push_back(this);
}

PlatformAudio::~PlatformAudio() {
    // The back end has closed its output in its own destructor; what is left is
    // the mixer's memory.
    mpMixer.reset();
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& systems = Registry();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

// Compares addresses and never follows the pointer, so a dangling one may be passed. A new system
// at the same address counts as live.
bool PlatformAudio::IsLive(const PlatformAudio* pAudio) {
    if (!pAudio)
        return false;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    const auto& systems = Registry();
    return std::find(systems.begin(), systems.end(), pAudio) != systems.end();
}

ePlatformAudioResult PlatformAudio::Init(int nMaxChannels, uint32_t /*nFlags*/) {
    // A second Init is refused; Close must come first.
    if (mpMixer)
        return ePlatformAudioResult_Initialized;
    if (nMaxChannels < 1 || static_cast<uint32_t>(nMaxChannels) > PlatformAudioMixer::kMaxChannelLimit)
        return ePlatformAudioResult_InvalidParam;
    int nSampleRate = 0;
    const ePlatformAudioResult eResult = OpenOutput(nSampleRate);
    if (eResult != ePlatformAudioResult_Ok)
        return eResult;
    if (nSampleRate <= 0) {
        // Close does nothing without a mixer, so the opened output has to be closed here.
        CloseOutput();
        return ePlatformAudioResult_InvalidParam;
    }
    auto pMixer = std::make_unique<PlatformAudioMixer>(nSampleRate, static_cast<uint32_t>(nMaxChannels));
    // The mixer is built before the lock is taken, which is then held just for the pointer change.
    // StartOutput comes last, when there is a mixer to play from.
    LockOutput();
    mpMixer = std::move(pMixer);
    UnlockOutput();
    mn3DListeners = 1;
    StartOutput();
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudio::Update() {
    if (!mpMixer)
        return ePlatformAudioResult_Uninitialized;
    UpdateOutput();
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudio::Close() {
    // Makes a repeated Close harmless, such as one from a back end's destructor after an explicit
    // call.
    if (!mpMixer)
        return ePlatformAudioResult_Ok;
    // The output must close before the mixer is freed, or the device thread could still be mixing
    // from it.
    CloseOutput();
    mpMixer.reset();
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudio::CreateChannelGroup(const char* name, PlatformAudioChannelGroup* pGroup) {
    // The result is reset before anything else can fail, so after an error the caller holds a null
    // group, not an old one.
    if (!pGroup)
        return ePlatformAudioResult_InvalidParam;
    *pGroup = PlatformAudioChannelGroup();
    if (!mpMixer)
        return ePlatformAudioResult_Uninitialized;
    PlatformAudioHandle handle;
    LockOutput();
    handle = mpMixer->AddGroup(name ? name : "");
    UnlockOutput();
    *pGroup = PlatformAudioChannelGroup(this, handle);
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudio::GetMasterChannelGroup(PlatformAudioChannelGroup* pGroup) {
    if (!pGroup)
        return ePlatformAudioResult_InvalidParam;
    *pGroup = PlatformAudioChannelGroup();
    if (!mpMixer)
        return ePlatformAudioResult_Uninitialized;
    *pGroup = PlatformAudioChannelGroup(this, mpMixer->GetMasterGroup());
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudio::CreateSound(const char* path, uint32_t /*nMode*/, PlatformAudioSound* pSound) {
    if (!pSound)
        return ePlatformAudioResult_InvalidParam;
    *pSound = PlatformAudioSound();
    if (!mpMixer)
        return ePlatformAudioResult_Uninitialized;
    // A null path becomes an empty one and is reported as a file not found.
    const std::string strPath = path ? path : "";
    std::vector<uint8_t> bytes;
    if (strPath.empty() || !ReadWholeFile(strPath.c_str(), bytes)) {
        mStrLastError = strPath + ": cannot open the sound file";
        return ePlatformAudioResult_FileNotFound;
    }
    // Decoding happens outside the lock: the device thread keeps mixing meanwhile.
    PlatformAudioClip clip;
    std::string error;
    const ePlatformAudioResult eResult =
        PlatformAudioClip::DecodeWav(bytes.data(), bytes.size(), mpMixer->GetSampleRate(), clip, error);
    if (eResult != ePlatformAudioResult_Ok) {
        mStrLastError = strPath + ": " + error;
        return eResult;
    }
    // Assigning a new vector releases the file's memory, whereas clear() would keep the capacity.
    bytes = std::vector<uint8_t>();
    LockOutput();
    const PlatformAudioHandle handle = mpMixer->AddSound(std::move(clip));
    UnlockOutput();
    *pSound = PlatformAudioSound(this, handle);
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudio::PlaySound(const PlatformAudioSound& sound, const PlatformAudioChannelGroup& group,
                                              bool bPaused, PlatformAudioChannel* pChannel) {
    if (!pChannel)
        return ePlatformAudioResult_InvalidParam;
    *pChannel = PlatformAudioChannel();
    if (!mpMixer)
        return ePlatformAudioResult_Uninitialized;
    // A handle means something only to the mixer that issued it, so sounds and groups of another
    // system are refused.
    if (sound.GetSystem() != this)
        return ePlatformAudioResult_InvalidHandle;
    PlatformAudioHandle groupHandle = mpMixer->GetMasterGroup();
    // A null group stands for the master group.
    if (!group.IsNull()) {
        if (group.GetSystem() != this)
            return ePlatformAudioResult_InvalidHandle;
        groupHandle = group.GetHandle();
    }
    PlatformAudioHandle channel;
    LockOutput();
    const ePlatformAudioResult eResult = mpMixer->StartChannel(sound.GetHandle(), groupHandle, bPaused, channel);
    UnlockOutput();
    if (eResult == ePlatformAudioResult_Ok)
        *pChannel = PlatformAudioChannel(this, channel);
    return eResult;
}

ePlatformAudioResult PlatformAudio::Set3DNumListeners(int nListeners) {
    if (!mpMixer)
        return ePlatformAudioResult_Uninitialized;
    if (nListeners < 1 || nListeners > kMaxListeners)
        return ePlatformAudioResult_InvalidParam;
    // Only the count is stored; Init sets it back to 1.
    mn3DListeners = nListeners;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudio::Get3DNumListeners(int* pnListeners) const {
    if (!pnListeners)
        return ePlatformAudioResult_InvalidParam;
    if (!mpMixer)
        return ePlatformAudioResult_Uninitialized;
    *pnListeners = mn3DListeners;
    return ePlatformAudioResult_Ok;
}

int PlatformAudio::GetSampleRate() const { return mpMixer ? mpMixer->GetSampleRate() : 0; }

uint32_t PlatformAudio::GetPlayingChannels() {
    if (!mpMixer)
        return 0;
    LockOutput();
    const uint32_t nCount = mpMixer->GetPlayingCount();
    UnlockOutput();
    return nCount;
}

} // namespace Quorvane
