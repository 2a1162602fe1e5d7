/*
 * Maps audio result codes to short fixed English texts. The strings are literals, so a caller may
 * keep the pointer and must not free it.
 */
#include "platform/PlatformAudioResult.h"

namespace Quorvane {

const char* PlatformAudioResultText(ePlatformAudioResult eResult) {
    switch (eResult) {
    case ePlatformAudioResult_Ok: return "ok";
    case ePlatformAudioResult_InvalidHandle: return "invalid or ended handle";
    case ePlatformAudioResult_InvalidParam: return "invalid parameter";
    case ePlatformAudioResult_FileNotFound: return "file not found";
    case ePlatformAudioResult_FileBad: return "damaged file";
    case ePlatformAudioResult_Format: return "unsupported format";
    case ePlatformAudioResult_Memory: return "sound too large";
    case ePlatformAudioResult_ChannelAlloc: return "no free channel";
    case ePlatformAudioResult_Uninitialized: return "audio not initialised";
    case ePlatformAudioResult_Initialized: return "audio already initialised";
    }
    // With no default in the switch, a value outside the listed codes, such as a cast integer,
    // lands here rather than giving null.
    return "unknown audio result";
}

} // namespace Quorvane
