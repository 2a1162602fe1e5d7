#include "runtime/SoundSource.h"

#include <cmath>

#include "foundation/OString.h"
#include "runtime/EngineCore.h"
#include "runtime/Sound.h"
#include "runtime/SoundSystem.h"

namespace Quorvane {

SoundSource::SoundSource() : mStrFileName(kDefaultFileName) {}

SoundSource::SoundSource(const SoundSource& other)
    : meType(other.meType),
      mbLoop(other.mbLoop),
      mfVolume(other.mfVolume),
      mfFrequency(other.mfFrequency),
      mfPitch(other.mfPitch),
      mStrFileName(other.mStrFileName) {}

SoundSource::~SoundSource() { mChannel.Stop(); }

void SoundSource::Play() {
    if (!mpSound)
        return;
    if (mbPaused) {
        mbPaused = false;
        if (!mChannel.IsNull())
            mChannel.SetPaused(false);
        else
            mbStartRequest = true;
        return;
    }
    mbStartRequest = true;
}

void SoundSource::Pause() {
    if (mChannel.IsNull() || !mpSound)
        return;
    mChannel.SetPaused(true);
    mbPaused = true;
}

void SoundSource::Stop() {
    if (mChannel.IsNull() || !mpSound)
        return;
    mChannel.Stop();
    mChannel = Channel();
    // Nothing refreshes the flag without a channel, and a stale "playing" would
    // refuse every later SetReady.
    mbPlaying = false;
}

void SoundSource::ChangeAudio(const char* name) {
    if (!mChannel.IsNull()) {
        mChannel.Stop();
        // The old channel is over now, not at the next Update: a SetReady in the
        // same frame (change of sound, then ask for a start) must not be refused.
        mbPlaying = false;
    }
    SoundSystem* pSystem = EngineCore::GetInstance()->GetSystem<SoundSystem>();
    SetSound(pSystem && name ? pSystem->LoadSound(OString(name)) : nullptr);
    mbStartRequest = false;
}

void SoundSource::SetSound(Sound* pSound) {
    mpSound = pSound;
    mStrFileName = pSound ? pSound->GetName() : std::string();
}

void SoundSource::SetVolume(float fVolume) {
    if (std::isnan(fVolume)) {
        mfVolume = 0.0f;
        return;
    }
    mfVolume = fVolume > kMaxVolume ? kMaxVolume : fVolume;
    if (mfVolume < 0.0f)
        mfVolume = 0.0f;
}

void SoundSource::Update(float /*dt*/) {
    if (mChannel.IsNull() || !mpSound)
        return;
    mbPlaying = mChannel.IsPlaying();
    mChannel.SetVolume(mfVolume);
    mChannel.SetFrequency(mfFrequency * mpSound->GetDefaultFrequency());
    mChannel.SetPitch(mfPitch);
    if (!mbPlaying && mbLoop)
        mbStartRequest = true;
}

} // namespace Quorvane
