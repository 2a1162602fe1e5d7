#include "platform/PlatformAudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace Quorvane {

namespace {

std::atomic<uint32_t> gnNextGeneration{1};

float ClampVolume(float fVolume) { return std::clamp(fVolume, 0.0f, PlatformAudioMixer::kMaxVolume); }

} // namespace

uint32_t PlatformAudioMixer::NextGeneration() {
    uint32_t nGeneration = gnNextGeneration.fetch_add(1, std::memory_order_relaxed);
    // After four billion objects the counter wraps; 0 stays reserved for "none".
    while (nGeneration == 0)
        nGeneration = gnNextGeneration.fetch_add(1, std::memory_order_relaxed);
    return nGeneration;
}

PlatformAudioMixer::PlatformAudioMixer(int nSampleRate, uint32_t nMaxChannels)
    : mnSampleRate(nSampleRate) {
    assert(nSampleRate > 0);
    maChannels.resize(std::clamp<uint32_t>(nMaxChannels, 1, kMaxChannelLimit));
    mMasterGroup = AddGroup("master");
}

// ---- lookups -----------------------------------------------------------------

PlatformAudioMixer::SoundSlot* PlatformAudioMixer::Sound(PlatformAudioHandle h) {
    if (h.mnGeneration == 0 || h.mnSlot >= maSounds.size())
        return nullptr;
    SoundSlot& slot = maSounds[h.mnSlot];
    return (slot.mbUsed && slot.mnGeneration == h.mnGeneration) ? &slot : nullptr;
}

const PlatformAudioMixer::SoundSlot* PlatformAudioMixer::Sound(PlatformAudioHandle h) const {
    return const_cast<PlatformAudioMixer*>(this)->Sound(h);
}

PlatformAudioMixer::GroupSlot* PlatformAudioMixer::Group(PlatformAudioHandle h) {
    if (h.mnGeneration == 0 || h.mnSlot >= maGroups.size())
        return nullptr;
    GroupSlot& slot = maGroups[h.mnSlot];
    return (slot.mbUsed && slot.mnGeneration == h.mnGeneration) ? &slot : nullptr;
}

const PlatformAudioMixer::GroupSlot* PlatformAudioMixer::Group(PlatformAudioHandle h) const {
    return const_cast<PlatformAudioMixer*>(this)->Group(h);
}

PlatformAudioMixer::ChannelSlot* PlatformAudioMixer::Channel(PlatformAudioHandle h) {
    if (h.mnGeneration == 0 || h.mnSlot >= maChannels.size())
        return nullptr;
    ChannelSlot& slot = maChannels[h.mnSlot];
    return (slot.mbUsed && slot.mnGeneration == h.mnGeneration) ? &slot : nullptr;
}

const PlatformAudioMixer::ChannelSlot* PlatformAudioMixer::Channel(PlatformAudioHandle h) const {
    return const_cast<PlatformAudioMixer*>(this)->Channel(h);
}

// ---- sounds ------------------------------------------------------------------

PlatformAudioHandle PlatformAudioMixer::AddSound(PlatformAudioClip&& clip) {
    uint32_t nSlot = 0;
    while (nSlot < maSounds.size() && maSounds[nSlot].mbUsed)
        ++nSlot;
    if (nSlot == maSounds.size())
        maSounds.emplace_back();
    SoundSlot& slot = maSounds[nSlot];
    slot.mClip = std::move(clip);
    slot.mnGeneration = NextGeneration();
    slot.mbUsed = true;
    return {nSlot, slot.mnGeneration};
}

ePlatformAudioResult PlatformAudioMixer::RemoveSound(PlatformAudioHandle sound, PlatformAudioClip& released) {
    SoundSlot* pSlot = Sound(sound);
    if (!pSlot)
        return ePlatformAudioResult_InvalidHandle;
    for (ChannelSlot& channel : maChannels) {
        if (channel.mbUsed && channel.mnSound == sound.mnSlot)
            channel.mbUsed = false;
    }
    released = std::move(pSlot->mClip);
    pSlot->mClip = PlatformAudioClip();
    pSlot->mbUsed = false;
    return ePlatformAudioResult_Ok;
}

const PlatformAudioClip* PlatformAudioMixer::FindSound(PlatformAudioHandle sound) const {
    const SoundSlot* pSlot = Sound(sound);
    return pSlot ? &pSlot->mClip : nullptr;
}

// ---- groups ------------------------------------------------------------------

PlatformAudioHandle PlatformAudioMixer::AddGroup(const std::string& name) {
    GroupSlot slot;
    slot.mStrName = name;
    slot.mnGeneration = NextGeneration();
    slot.mbUsed = true;
    const uint32_t nSlot = static_cast<uint32_t>(maGroups.size());
    // The master (the first group) is its own parent; the rest start under it.
    slot.mnParent = maGroups.empty() ? nSlot : mMasterGroup.mnSlot;
    maGroups.push_back(std::move(slot));
    // Sized here on the engine side, so Mix never allocates on the device thread.
    maGroupGains.resize(maGroups.size(), 1.0f);
    return {nSlot, maGroups.back().mnGeneration};
}

ePlatformAudioResult PlatformAudioMixer::SetGroupParent(PlatformAudioHandle child, PlatformAudioHandle parent) {
    GroupSlot* pChild = Group(child);
    const GroupSlot* pParent = Group(parent);
    if (!pChild || !pParent)
        return ePlatformAudioResult_InvalidHandle;
    if (child.mnSlot == mMasterGroup.mnSlot)
        return ePlatformAudioResult_InvalidParam;
    // Walk up from the new parent: meeting the child there would close a loop.
    uint32_t nSlot = parent.mnSlot;
    for (;;) {
        if (nSlot == child.mnSlot)
            return ePlatformAudioResult_InvalidParam;
        const uint32_t nUp = maGroups[nSlot].mnParent;
        if (nUp == nSlot)
            break;
        nSlot = nUp;
    }
    pChild->mnParent = parent.mnSlot;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetGroupParent(PlatformAudioHandle group, PlatformAudioHandle& parent) const {
    const GroupSlot* pGroup = Group(group);
    if (!pGroup)
        return ePlatformAudioResult_InvalidHandle;
    if (group.mnSlot == mMasterGroup.mnSlot) {
        parent = PlatformAudioHandle();
        return ePlatformAudioResult_Ok;
    }
    parent = {pGroup->mnParent, maGroups[pGroup->mnParent].mnGeneration};
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::SetGroupVolume(PlatformAudioHandle group, float fVolume) {
    GroupSlot* pGroup = Group(group);
    if (!pGroup)
        return ePlatformAudioResult_InvalidHandle;
    if (std::isnan(fVolume))
        return ePlatformAudioResult_InvalidParam;
    pGroup->mfVolume = ClampVolume(fVolume);
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetGroupVolume(PlatformAudioHandle group, float& fVolume) const {
    const GroupSlot* pGroup = Group(group);
    if (!pGroup)
        return ePlatformAudioResult_InvalidHandle;
    fVolume = pGroup->mfVolume;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetGroupName(PlatformAudioHandle group, std::string& name) const {
    const GroupSlot* pGroup = Group(group);
    if (!pGroup)
        return ePlatformAudioResult_InvalidHandle;
    name = pGroup->mStrName;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetGroupGain(PlatformAudioHandle group, float& fGain) const {
    if (!Group(group))
        return ePlatformAudioResult_InvalidHandle;
    float fProduct = 1.0f;
    uint32_t nSlot = group.mnSlot;
    for (;;) {
        fProduct *= maGroups[nSlot].mfVolume;
        const uint32_t nUp = maGroups[nSlot].mnParent;
        if (nUp == nSlot)
            break;
        nSlot = nUp;
    }
    fGain = fProduct;
    return ePlatformAudioResult_Ok;
}

void PlatformAudioMixer::ComputeGroupGains() {
    for (uint32_t i = 0; i < maGroups.size(); ++i) {
        float fProduct = 1.0f;
        uint32_t nSlot = i;
        for (;;) {
            fProduct *= maGroups[nSlot].mfVolume;
            const uint32_t nUp = maGroups[nSlot].mnParent;
            if (nUp == nSlot)
                break;
            nSlot = nUp;
        }
        maGroupGains[i] = fProduct;
    }
}

// ---- channels ----------------------------------------------------------------

ePlatformAudioResult PlatformAudioMixer::StartChannel(PlatformAudioHandle sound, PlatformAudioHandle group,
                                                      bool bPaused, PlatformAudioHandle& channel) {
    const SoundSlot* pSound = Sound(sound);
    if (!pSound || !Group(group))
        return ePlatformAudioResult_InvalidHandle;
    const uint32_t nCount = static_cast<uint32_t>(maChannels.size());
    for (uint32_t i = 0; i < nCount; ++i) {
        const uint32_t nSlot = (mnNextChannel + i) % nCount;
        ChannelSlot& slot = maChannels[nSlot];
        if (slot.mbUsed)
            continue;
        slot = ChannelSlot();
        slot.mnSound = sound.mnSlot;
        slot.mnGroup = group.mnSlot;
        slot.mfFrequency = static_cast<float>(pSound->mClip.GetSourceRate());
        slot.mbPaused = bPaused;
        slot.mnGeneration = NextGeneration();
        slot.mbUsed = true;
        mnNextChannel = (nSlot + 1) % nCount;
        channel = {nSlot, slot.mnGeneration};
        return ePlatformAudioResult_Ok;
    }
    return ePlatformAudioResult_ChannelAlloc;
}

ePlatformAudioResult PlatformAudioMixer::StopChannel(PlatformAudioHandle channel) {
    ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    pChannel->mbUsed = false;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::IsPlaying(PlatformAudioHandle channel, bool& bPlaying) const {
    bPlaying = Channel(channel) != nullptr;
    return bPlaying ? ePlatformAudioResult_Ok : ePlatformAudioResult_InvalidHandle;
}

ePlatformAudioResult PlatformAudioMixer::SetChannelVolume(PlatformAudioHandle channel, float fVolume) {
    ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    if (std::isnan(fVolume))
        return ePlatformAudioResult_InvalidParam;
    pChannel->mfVolume = ClampVolume(fVolume);
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetChannelVolume(PlatformAudioHandle channel, float& fVolume) const {
    const ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    fVolume = pChannel->mfVolume;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::SetChannelFrequency(PlatformAudioHandle channel, float fFrequency) {
    ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    if (!std::isfinite(fFrequency) || fFrequency <= 0.0f)
        return ePlatformAudioResult_InvalidParam;
    pChannel->mfFrequency = fFrequency;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetChannelFrequency(PlatformAudioHandle channel, float& fFrequency) const {
    const ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    fFrequency = pChannel->mfFrequency;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::SetChannelPitch(PlatformAudioHandle channel, float fPitch) {
    ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    if (!std::isfinite(fPitch) || fPitch < 0.0f)
        return ePlatformAudioResult_InvalidParam;
    pChannel->mfPitch = fPitch;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetChannelPitch(PlatformAudioHandle channel, float& fPitch) const {
    const ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    fPitch = pChannel->mfPitch;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::SetChannelPaused(PlatformAudioHandle channel, bool bPaused) {
    ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    pChannel->mbPaused = bPaused;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetChannelPaused(PlatformAudioHandle channel, bool& bPaused) const {
    const ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    bPaused = pChannel->mbPaused;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetChannelPosition(PlatformAudioHandle channel, double& dSeconds) const {
    const ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    // The stored samples run at the mixer's rate whatever the file's was.
    dSeconds = pChannel->mdPosition / mnSampleRate;
    return ePlatformAudioResult_Ok;
}

ePlatformAudioResult PlatformAudioMixer::GetChannelGroup(PlatformAudioHandle channel, PlatformAudioHandle& group) const {
    const ChannelSlot* pChannel = Channel(channel);
    if (!pChannel)
        return ePlatformAudioResult_InvalidHandle;
    group = {pChannel->mnGroup, maGroups[pChannel->mnGroup].mnGeneration};
    return ePlatformAudioResult_Ok;
}

uint32_t PlatformAudioMixer::GetPlayingCount() const {
    uint32_t nCount = 0;
    for (const ChannelSlot& channel : maChannels)
        nCount += channel.mbUsed ? 1 : 0;
    return nCount;
}

// ---- mixing ------------------------------------------------------------------

double PlatformAudioMixer::Step(const ChannelSlot& channel) const {
    // The samples are stored at the mixer's rate, so playing at the file's own
    // rate takes one stored frame per output frame.
    const int nSourceRate = maSounds[channel.mnSound].mClip.GetSourceRate();
    if (nSourceRate <= 0)
        return 1.0;
    return static_cast<double>(channel.mfFrequency) * channel.mfPitch / nSourceRate;
}

void PlatformAudioMixer::MixChannel(ChannelSlot& channel, float* pOut, size_t nFrames) {
    const PlatformAudioClip& clip = maSounds[channel.mnSound].mClip;
    const size_t nLength = clip.GetFrameCount();
    const float* pSamples = clip.GetSamples();
    const float fGain = channel.mfVolume * maGroupGains[channel.mnGroup];
    const double dStep = Step(channel);
    double dPos = channel.mdPosition;
    const double dEnd = static_cast<double>(nLength);

    if (fGain == 0.0f) {
        // Inaudible: only time passes.
        dPos += dStep * static_cast<double>(nFrames);
    } else if (clip.GetChannels() == 1) {
        for (size_t i = 0; i < nFrames && dPos < dEnd; ++i) {
            const size_t nIndex = static_cast<size_t>(dPos);
            const float fT = static_cast<float>(dPos - static_cast<double>(nIndex));
            const float fA = pSamples[nIndex];
            // Past the last frame the sound holds its value rather than fall to 0.
            const float fB = nIndex + 1 < nLength ? pSamples[nIndex + 1] : fA;
            const float fValue = (fA + (fB - fA) * fT) * fGain;
            pOut[2 * i] += fValue;
            pOut[2 * i + 1] += fValue;
            dPos += dStep;
        }
    } else {
        for (size_t i = 0; i < nFrames && dPos < dEnd; ++i) {
            const size_t nIndex = static_cast<size_t>(dPos);
            const float fT = static_cast<float>(dPos - static_cast<double>(nIndex));
            const size_t nNext = nIndex + 1 < nLength ? nIndex + 1 : nIndex;
            const float* pA = pSamples + 2 * nIndex;
            const float* pB = pSamples + 2 * nNext;
            pOut[2 * i] += (pA[0] + (pB[0] - pA[0]) * fT) * fGain;
            pOut[2 * i + 1] += (pA[1] + (pB[1] - pA[1]) * fT) * fGain;
            dPos += dStep;
        }
    }
    channel.mdPosition = dPos;
    if (dPos >= dEnd)
        channel.mbUsed = false;
}

void PlatformAudioMixer::Mix(float* pOut, size_t nFrames) {
    std::fill(pOut, pOut + nFrames * kOutputChannels, 0.0f);
    ComputeGroupGains();
    for (ChannelSlot& channel : maChannels) {
        if (channel.mbUsed && !channel.mbPaused)
            MixChannel(channel, pOut, nFrames);
    }
    for (size_t i = 0; i < nFrames * kOutputChannels; ++i)
        pOut[i] = std::clamp(pOut[i], -1.0f, 1.0f);
}

void PlatformAudioMixer::Advance(size_t nFrames) {
    for (ChannelSlot& channel : maChannels) {
        if (!channel.mbUsed || channel.mbPaused)
            continue;
        channel.mdPosition += Step(channel) * static_cast<double>(nFrames);
        if (channel.mdPosition >= static_cast<double>(maSounds[channel.mnSound].mClip.GetFrameCount()))
            channel.mbUsed = false;
    }
}

} // namespace Quorvane
