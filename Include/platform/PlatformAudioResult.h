// Result codes of the audio back end, in the manner of FMOD's: every call
// returns one, and only ePlatformAudioResult_Ok means the call took effect.
#pragma once

#include <cstdint>

namespace Quorvane {

enum ePlatformAudioResult : int32_t {
    ePlatformAudioResult_Ok = 0,
    ePlatformAudioResult_InvalidHandle, // the sound, channel or group has ended, was released or never existed
    ePlatformAudioResult_InvalidParam,  // a value out of range (NaN, negative rate, a group cycle...)
    ePlatformAudioResult_FileNotFound,  // the file cannot be opened
    ePlatformAudioResult_FileBad,       // the file is damaged: truncated, chunk sizes past its end
    ePlatformAudioResult_Format,        // not a format this back end decodes (only WAV is)
    ePlatformAudioResult_Memory,        // the decoded sound would be too large
    ePlatformAudioResult_ChannelAlloc,  // every channel is busy
    ePlatformAudioResult_Uninitialized, // before Init or after Close
    ePlatformAudioResult_Initialized,   // Init called twice
};

// A short English text for a code, for log lines.
const char* PlatformAudioResultText(ePlatformAudioResult eResult);

} // namespace Quorvane
