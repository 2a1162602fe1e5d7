#include "physics/BroadPhaseCircle.h"

// Every operation of the bounding circle is inline in its header: the broad
// phase calls them once per tree node it passes.
