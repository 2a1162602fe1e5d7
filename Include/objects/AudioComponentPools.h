// The pools of the two audio components, AudioSource and AudioListener. They
// belong with the sound system, which sits below the object model and so reaches
// them through the SoundSourcePool interface (walking the sources each frame and
// freeing the marked ones). The SceneSystem owns this object and also frees the
// marked components at the end of its own PostUpdate, so they go even while no
// sound system runs.
#pragma once

#include <cstdint>

#include "objects/AudioListener.h"
#include "objects/AudioSource.h"
#include "objects/ComponentDonor.h"
#include "runtime/SoundSourcePool.h"

namespace Quorvane {

class AudioComponentPools : public ComponentDonor<AudioSource>,
                            public ComponentDonor<AudioListener>,
                            public SoundSourcePool {
public:
    ~AudioComponentPools() override = default;

    MagicArray<AudioSource>& GetSources() { return ComponentDonor<AudioSource>::GetComponentPool(); }
    MagicArray<AudioListener>& GetListeners() { return ComponentDonor<AudioListener>::GetComponentPool(); }

    void VisitSources(Visitor visit, void* pContext) override {
        for (AudioSource& source : GetSources()) visit(pContext, source, source.GetFlags());
    }
    void FreeMarkedSources() override { ComponentDonor<AudioSource>::FreeMarked(); }
    void FreeMarkedListeners() override { ComponentDonor<AudioListener>::FreeMarked(); }

    // Frees the sources and listeners marked for removal.
    void PostUpdate() {
        FreeMarkedSources();
        FreeMarkedListeners();
    }
};

} // namespace Quorvane
