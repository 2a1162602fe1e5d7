// A named channel group, in the manner of FMOD's ChannelGroup: channels play in
// a group, groups nest, and what a channel is heard at is its own volume times
// the volumes of its group and of every group above it. A copyable handle; the
// group belongs to the audio system and lives until the system is closed.
#pragma once

#include <string>

#include "platform/PlatformAudioHandle.h"
#include "platform/PlatformAudioResult.h"

namespace Quorvane {

class PlatformAudio;

class PlatformAudioChannelGroup {
public:
    PlatformAudioChannelGroup() = default;

    // Linear gain, kept in [0, 3]; NaN is refused (InvalidParam).
    ePlatformAudioResult SetVolume(float fVolume) const;
    ePlatformAudioResult GetVolume(float* pfVolume) const;
    // Hangs child under this group (taking it from where it was). The flag is
    // accepted for FMOD's sake: every group here runs on the one output clock.
    ePlatformAudioResult AddGroup(const PlatformAudioChannelGroup& child, bool bPropagateDSPClock = true) const;
    ePlatformAudioResult GetParentGroup(PlatformAudioChannelGroup* pParent) const;
    ePlatformAudioResult GetName(std::string* pName) const;

    bool IsNull() const { return mpAudio == nullptr || mHandle.IsNull(); }
    PlatformAudio* GetSystem() const { return mpAudio; }
    PlatformAudioHandle GetHandle() const { return mHandle; }
    bool operator==(const PlatformAudioChannelGroup&) const = default;

private:
    friend class PlatformAudio;
    friend class PlatformAudioChannel;
    PlatformAudioChannelGroup(PlatformAudio* pAudio, PlatformAudioHandle handle) : mpAudio(pAudio), mHandle(handle) {}

    PlatformAudio* mpAudio = nullptr;
    PlatformAudioHandle mHandle;
};

} // namespace Quorvane
