// The mixer's output guard: whatever the sounds and gains, the device only ever
// receives finite samples within full scale.
#include "platform/PlatformAudioMixer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/PlatformAudioClip.h"

using namespace Quorvane;

TEST(PlatformAudioMixer, OverflowingSamplesReachTheOutputAsFiniteFullScaleOrSilence) {
    PlatformAudioMixer mixer(48000, 8);
    // Two opposite extreme sounds at the largest gains: each overflows to +/-inf,
    // and their sum would be NaN.
    const PlatformAudioHandle loud = mixer.AddSound(PlatformAudioClip::FromSamples({FLT_MAX, FLT_MAX, FLT_MAX}, 1, 48000));
    const PlatformAudioHandle inverse =
        mixer.AddSound(PlatformAudioClip::FromSamples({-FLT_MAX, -FLT_MAX, -FLT_MAX}, 1, 48000));
    ASSERT_EQ(mixer.SetGroupVolume(mixer.GetMasterGroup(), PlatformAudioMixer::kMaxVolume), ePlatformAudioResult_Ok);
    for (PlatformAudioHandle sound : {loud, inverse}) {
        PlatformAudioHandle channel;
        ASSERT_EQ(mixer.StartChannel(sound, mixer.GetMasterGroup(), false, channel), ePlatformAudioResult_Ok);
        ASSERT_EQ(mixer.SetChannelVolume(channel, PlatformAudioMixer::kMaxVolume), ePlatformAudioResult_Ok);
    }
    std::vector<float> out(3 * PlatformAudioMixer::kOutputChannels);
    mixer.Mix(out.data(), 3);
    for (float sample : out) {
        EXPECT_TRUE(std::isfinite(sample));
        EXPECT_LE(std::fabs(sample), 1.0f);
    }
}
