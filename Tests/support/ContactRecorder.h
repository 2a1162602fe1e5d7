// A test behaviour that records every collision and trigger callback it gets
// as "<kind> <other id>", and an attach helper that registers its class once
// per behaviour system. Header-only.
#pragma once

#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "objects/GameObject.h"
#include "physics/CollisionEvent.h"
#include "support/BehaviourTestClasses.h"

namespace QuorvaneTest {

class ContactRecorder : public TestBehaviour<ContactRecorder> {
public:
    static constexpr const char* kName = "TestContactRecorder";
    // Every recorder's calls, in the order they came.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> sLog;
        return sLog;
    }
    void OnCollisionEnter(const Quorvane::CollisionEvent& e) override { Note("Enter", e.mnOtherID); }
    void OnCollisionStay(const Quorvane::CollisionEvent& e) override { Note("Stay", e.mnOtherID); }
    void OnCollisionExit(const Quorvane::CollisionEvent& e) override { Note("Exit", e.mnOtherID); }
    void OnTriggerEnter(Quorvane::GameObject* other) override { Note("TriggerEnter", other->GetID()); }
    void OnTriggerStay(Quorvane::GameObject* other) override { Note("TriggerStay", other->GetID()); }
    void OnTriggerExit(Quorvane::GameObject* other) override { Note("TriggerExit", other->GetID()); }

private:
    void Note(const char* kind, uint64_t id) { Log().push_back(std::string(kind) + " " + std::to_string(id)); }
};

// Attaches a recorder to the object; registers the class with the system on
// its first use there.
inline ContactRecorder* AttachContactRecorder(Quorvane::BehaviourSystem& behaviours, Quorvane::GameObject& object) {
    if (!behaviours.FindPrototype(ContactRecorder::kName)) RegisterTestClass<ContactRecorder>(behaviours);
    return AttachBehaviour<ContactRecorder>(behaviours, object);
}

} // namespace QuorvaneTest
