/*
 * Forwards group calls to the mixer, which holds the volumes, names and parent links. Like a
 * channel, an object is just a system pointer and a handle, so copies refer to the same group.
 */
#include "platform/PlatformAudioChannelGroup.h"

#include "platform/PlatformAudio.h"

namespace Quorvane {

ePlatformAudioResult PlatformAudioChannelGroup::SetVolume(float fVolume) const {
    return PlatformAudio::WithMixer(mpAudio,
                                    [&](PlatformAudioMixer& mixer) { return mixer.SetGroupVolume(mHandle, fVolume); });
}

ePlatformAudioResult PlatformAudioChannelGroup::GetVolume(float* pfVolume) const {
    return PlatformAudio::ReadFromMixer(mpAudio, mHandle, pfVolume, &PlatformAudioMixer::GetGroupVolume);
}

ePlatformAudioResult PlatformAudioChannelGroup::AddGroup(const PlatformAudioChannelGroup& child, bool) const {
    // Both groups must come from one system, since the mixer looks up both handles. The bool is
    // ignored.
    if (child.mpAudio != mpAudio)
        return ePlatformAudioResult_InvalidHandle;
    return PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.SetGroupParent(child.mHandle, mHandle); });
}

ePlatformAudioResult PlatformAudioChannelGroup::GetParentGroup(PlatformAudioChannelGroup* pParent) const {
    if (!pParent)
        return ePlatformAudioResult_InvalidParam;
    PlatformAudioHandle parent;
    const ePlatformAudioResult eResult = PlatformAudio::WithMixer(
        mpAudio, [&](PlatformAudioMixer& mixer) { return mixer.GetGroupParent(mHandle, parent); });
    // A group without a parent is not an error: the result is Ok and *pParent becomes a null
    // group. On failure it is left unchanged.
    if (eResult == ePlatformAudioResult_Ok)
        *pParent = parent.IsNull() ? PlatformAudioChannelGroup() : PlatformAudioChannelGroup(mpAudio, parent);
    return eResult;
}

ePlatformAudioResult PlatformAudioChannelGroup::GetName(std::string* pName) const {
    return PlatformAudio::ReadFromMixer(mpAudio, mHandle, pName, &PlatformAudioMixer::GetGroupName);
}

} // namespace Quorvane
