// One registered receiver of a named event: its name (to find it again) and its
// callable, which the record owns and deletes. Held by the event records of
// EventSystem.
#pragma once

#include "foundation/OString.h"
#include "runtime/EventCallback.h"

struct CallBackEvent {
    OString mName;
    Quorvane::EventCallback* mpCallable = nullptr;
};
