// The pools of the two audio components, AudioSource and AudioListener. They
// belong with the sound system, which sits below the object model and so cannot
// derive from ComponentDonor; until it can, the SceneSystem owns this and runs its
// end-of-frame removal.
#pragma once

#include "objects/AudioListener.h"
#include "objects/AudioSource.h"
#include "objects/ComponentDonor.h"

namespace Quorvane {

class AudioComponentPools : public ComponentDonor<AudioSource>, public ComponentDonor<AudioListener> {
public:
    MagicArray<AudioSource>& GetSources() { return ComponentDonor<AudioSource>::GetComponentPool(); }
    MagicArray<AudioListener>& GetListeners() { return ComponentDonor<AudioListener>::GetComponentPool(); }

    // Frees the sources and listeners marked for removal.
    void PostUpdate() {
        ComponentDonor<AudioSource>::FreeMarked();
        ComponentDonor<AudioListener>::FreeMarked();
    }
};

} // namespace Quorvane
