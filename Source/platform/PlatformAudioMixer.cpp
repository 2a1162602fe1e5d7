#include "platform/PlatformAudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace Quorvane {

namespace {

std::atomic<uint32_t> gnNextGeneration{1};

float ClampVolume(float fVolume) { return std::clamp(fVolume, 0.0f, PlatformAudioMixer::kMaxVolume); }

// The slot a handle names, or null when the handle is empty, out of range, or
// from an earlier occupant of the slot.
template <typename Slot>
Slot* FindSlot(std::vector<Slot>& aSlots, PlatformAudioHandle h) {
    if (h.mnGeneration == 0 || h.mnSlot >= aSlots.size())
        return nullptr;
    Slot& slot = aSlots[h.mnSlot];
    return (slot.mbUsed && slot.mnGeneration == h.mnGeneration) ? &slot : nullptr;
}

// The getters and setters of one slot field: a dead handle is refused first,
// then a value that failed its check.
template <typename Slot, typename T>
ePlatformAudioResult ReadField(const Slot* pSlot, T Slot::*pField, T& value) {
    if (!pSlot)
        return ePlatformAudioResult_InvalidHandle;
    value = pSlot->*pField;
    return ePlatformAudioResult_Ok;
}

template <typename Slot, typename T>
ePlatformAudioResult WriteField(Slot* pSlot, T Slot::*pField, T value, bool bValid) {
    if (!pSlot)
        return ePlatformAudioResult_InvalidHandle;
    if (!bValid)
        return ePlatformAudioResult_InvalidParam;
    pSlot->*pField = value;
    return ePlatformAudioResult_Ok;
}

// Adds nFrames frames of one channel's samples (kChannels of them a frame) into
// interleaved stereo, interpolating between neighbouring frames, and gives the
// position it stopped at. Mono goes to both sides at the same level.
template <int kChannels>
double MixFrames(const float* pSamples, size_t nLength, float fGain, double dPos, double dStep, float* pOut,
                 size_t nFrames) {
    const double dEnd = static_cast<double>(nLength);
    for (size_t i = 0; i < nFrames && dPos < dEnd; ++i) {
        const size_t nIndex = static_cast<size_t>(dPos);
        const float fT = static_cast<float>(dPos - static_cast<double>(nIndex));
        const float* pA = pSamples + kChannels * nIndex;
        // Past the last frame the sound holds its value rather than fall to 0.
        const bool bLast = nIndex + 1 >= nLength;
        const auto Side = [&](int nSide) {
            const float fA = pA[nSide];
            const float fB = bLast ? fA : pA[kChannels + nSide];
            return (fA + (fB - fA) * fT) * fGain;
        };
        // Both sides are worked out before either is stored, so no store (which
        // might alias the samples, as far as the compiler knows) forces a reload.
        const float fLeft = Side(0);
        const float fRight = kChannels == 1 ? fLeft : Side(1);
        pOut[2 * i] += fLeft;
        pOut[2 * i + 1] += fRight;
        dPos += dStep;
    }
    return dPos;
}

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
    mfLimiterHold = std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(nSampleRate)));
}

// ---- lookups -----------------------------------------------------------------

PlatformAudioMixer::SoundSlot* PlatformAudioMixer::Sound(PlatformAudioHandle h) {
    return FindSlot(maSounds, h);
}

const PlatformAudioMixer::SoundSlot* PlatformAudioMixer::Sound(PlatformAudioHandle h) const {
    return const_cast<PlatformAudioMixer*>(this)->Sound(h);
}

PlatformAudioMixer::GroupSlot* PlatformAudioMixer::Group(PlatformAudioHandle h) {
    return FindSlot(maGroups, h);
}

const PlatformAudioMixer::GroupSlot* PlatformAudioMixer::Group(PlatformAudioHandle h) const {
    return const_cast<PlatformAudioMixer*>(this)->Group(h);
}

PlatformAudioMixer::ChannelSlot* PlatformAudioMixer::Channel(PlatformAudioHandle h) {
    return FindSlot(maChannels, h);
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
    return WriteField(Group(group), &GroupSlot::mfVolume, ClampVolume(fVolume), !std::isnan(fVolume));
}

ePlatformAudioResult PlatformAudioMixer::GetGroupVolume(PlatformAudioHandle group, float& fVolume) const {
    return ReadField(Group(group), &GroupSlot::mfVolume, fVolume);
}

ePlatformAudioResult PlatformAudioMixer::GetGroupName(PlatformAudioHandle group, std::string& name) const {
    return ReadField(Group(group), &GroupSlot::mStrName, name);
}

ePlatformAudioResult PlatformAudioMixer::GetGroupGain(PlatformAudioHandle group, float& fGain) const {
    if (!Group(group))
        return ePlatformAudioResult_InvalidHandle;
    fGain = GainFrom(group.mnSlot);
    return ePlatformAudioResult_Ok;
}

float PlatformAudioMixer::GainFrom(uint32_t nSlot) const {
    float fProduct = 1.0f;
    for (;;) {
        fProduct *= maGroups[nSlot].mfVolume;
        const uint32_t nUp = maGroups[nSlot].mnParent;
        if (nUp == nSlot)
            return fProduct;
        nSlot = nUp;
    }
}

void PlatformAudioMixer::ComputeGroupGains() {
    for (uint32_t i = 0; i < maGroups.size(); ++i)
        maGroupGains[i] = GainFrom(i);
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
    return WriteField(Channel(channel), &ChannelSlot::mfVolume, ClampVolume(fVolume), !std::isnan(fVolume));
}

ePlatformAudioResult PlatformAudioMixer::GetChannelVolume(PlatformAudioHandle channel, float& fVolume) const {
    return ReadField(Channel(channel), &ChannelSlot::mfVolume, fVolume);
}

ePlatformAudioResult PlatformAudioMixer::SetChannelFrequency(PlatformAudioHandle channel, float fFrequency) {
    return WriteField(Channel(channel), &ChannelSlot::mfFrequency, fFrequency,
                      std::isfinite(fFrequency) && fFrequency > 0.0f);
}

ePlatformAudioResult PlatformAudioMixer::GetChannelFrequency(PlatformAudioHandle channel, float& fFrequency) const {
    return ReadField(Channel(channel), &ChannelSlot::mfFrequency, fFrequency);
}

ePlatformAudioResult PlatformAudioMixer::SetChannelPitch(PlatformAudioHandle channel, float fPitch) {
    return WriteField(Channel(channel), &ChannelSlot::mfPitch, fPitch, std::isfinite(fPitch) && fPitch >= 0.0f);
}

ePlatformAudioResult PlatformAudioMixer::GetChannelPitch(PlatformAudioHandle channel, float& fPitch) const {
    return ReadField(Channel(channel), &ChannelSlot::mfPitch, fPitch);
}

ePlatformAudioResult PlatformAudioMixer::SetChannelPaused(PlatformAudioHandle channel, bool bPaused) {
    return WriteField(Channel(channel), &ChannelSlot::mbPaused, bPaused, true);
}

ePlatformAudioResult PlatformAudioMixer::GetChannelPaused(PlatformAudioHandle channel, bool& bPaused) const {
    return ReadField(Channel(channel), &ChannelSlot::mbPaused, bPaused);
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

void PlatformAudioMixer::AdvanceChannel(ChannelSlot& channel, size_t nFrames) {
    channel.mdPosition += Step(channel) * static_cast<double>(nFrames);
    if (channel.mdPosition >= static_cast<double>(maSounds[channel.mnSound].mClip.GetFrameCount()))
        channel.mbUsed = false;
}

void PlatformAudioMixer::MixChannel(ChannelSlot& channel, float* pOut, size_t nFrames) {
    const float fGain = channel.mfVolume * maGroupGains[channel.mnGroup];
    if (fGain == 0.0f) {
        // Inaudible: only time passes.
        AdvanceChannel(channel, nFrames);
        return;
    }
    const PlatformAudioClip& clip = maSounds[channel.mnSound].mClip;
    const size_t nLength = clip.GetFrameCount();
    const double dStep = Step(channel);
    const double dPos = clip.GetChannels() == 1
                            ? MixFrames<1>(clip.GetSamples(), nLength, fGain, channel.mdPosition, dStep, pOut, nFrames)
                            : MixFrames<2>(clip.GetSamples(), nLength, fGain, channel.mdPosition, dStep, pOut, nFrames);
    channel.mdPosition = dPos;
    if (dPos >= static_cast<double>(nLength))
        channel.mbUsed = false;
}

void PlatformAudioMixer::Mix(float* pOut, size_t nFrames) {
    std::fill(pOut, pOut + nFrames * kOutputChannels, 0.0f);
    ComputeGroupGains();
    for (ChannelSlot& channel : maChannels) {
        if (channel.mbUsed && !channel.mbPaused)
            MixChannel(channel, pOut, nFrames);
    }
    Limit(pOut, nFrames);
}

void PlatformAudioMixer::Limit(float* pOut, size_t nFrames) {
    // Far beyond anything a real mix reaches; keeps inf out of the gain sums.
    constexpr float kLargest = 64.0f;
    for (size_t i = 0; i < nFrames; ++i) {
        float* pFrame = pOut + kOutputChannels * i;
        float fPeak = 0.0f;
        for (int c = 0; c < kOutputChannels; ++c) {
            // Gains can overflow extreme samples to inf and inf - inf to NaN; a NaN
            // would pass a plain clamp and reach the device, so it becomes silence.
            pFrame[c] = std::isnan(pFrame[c]) ? 0.0f : std::clamp(pFrame[c], -kLargest, kLargest);
            fPeak = std::max(fPeak, std::fabs(pFrame[c]));
        }
        // Back toward 1 while the mix is quiet, never above what this frame allows.
        // The distance below 1 is what decays: a gain near 1 in float would stall
        // once each step fell under half its last bit.
        mfLimiterCut *= mfLimiterHold;
        // The last step home is taken whole, so a quiet mix passes bit for bit.
        if (mfLimiterCut < 1e-4f)
            mfLimiterCut = 0.0f;
        if (fPeak * (1.0f - mfLimiterCut) > kLimiterCeiling)
            mfLimiterCut = 1.0f - kLimiterCeiling / fPeak;
        if (mfLimiterCut <= 0.0f)
            continue;
        const float fGain = 1.0f - mfLimiterCut;
        for (int c = 0; c < kOutputChannels; ++c)
            pFrame[c] = std::clamp(pFrame[c] * fGain, -kLimiterCeiling, kLimiterCeiling);
    }
}

void PlatformAudioMixer::Advance(size_t nFrames) {
    for (ChannelSlot& channel : maChannels) {
        if (channel.mbUsed && !channel.mbPaused)
            AdvanceChannel(channel, nFrames);
    }
}

} // namespace Quorvane
