/*
 * Gives the skill behaviours their shared helpers: reading values from a sheet with built-in
 * fallbacks, finding the player and searching lists of ids. ReadSkillSheet writes straight into
 * the fields it is given and falls back key by key, so one missing key does not spoil the others.
 * The id lists are unsorted and searched from the front.
 */
#include "SkillSupport.h"

#include <cstring>
#include <string>

#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/SceneSystem.h"
#include "runtime/LoggerSystem.h"

namespace Quorvane::SkillSupport {

namespace {

struct SkillDefault {
    const char* mpSheet;
    const char* mpKey;
    float mfValue;
};

// The skills' own values, as the committed sheets hold them: without them a
// missing sheet would make every skill free and harmless.
constexpr SkillDefault kSkillDefaults[] = {
    {"Force_Skills.qdata", "Blast_Cost", 25.0f},    {"Force_Skills.qdata", "Blast_Damage", 30.0f},
    {"Force_Skills.qdata", "Blast_Knockback", 8.0f}, {"Force_Skills.qdata", "Flame_Damage", 5.0f},
    {"Force_Skills.qdata", "Flame_Knockback", 2.0f}, {"Form_Skills.qdata", "Slam_Cost", 30.0f},
    {"Form_Skills.qdata", "Slam_Damage", 40.0f},     {"Form_Skills.qdata", "Slam_Knockback", 10.0f},
    {"Form_Skills.qdata", "Slam_Launch_Force", 12.0f},
};

float DefaultOf(const char* sheet, const char* key) {
    for (const SkillDefault& entry : kSkillDefaults)
        if (std::strcmp(entry.mpSheet, sheet) == 0 && std::strcmp(entry.mpKey, key) == 0) return entry.mfValue;
    // A pair that is not in the table gives 0, so a new key needs an entry there to have a useful
    // fallback.
    return 0.0f;
}

} // namespace

bool ReadSkillSheet(const char* sheet, std::initializer_list<GameAccess::SheetKey> keys) {
    DatabaseSystem* database = GameAccess::Database();
    // A false result means that no field was touched and each keeps what it held. Past the two
    // early returns the result is true, even if every value came from the defaults.
    if (!database || !database->OpenData(OString(sheet))) return false;
    const DataSheet* data = database->GetDatabase(OString(sheet));
    if (!data) return false;
    std::string missing;
    for (const GameAccess::SheetKey& key : keys) {
        if (data->IsOpened() && GameAccess::SheetHas(*data, key.mpKey)) {
            *key.mpField = data->GetElement<float>(OString(key.mpKey));
            continue;
        }
        *key.mpField = DefaultOf(sheet, key.mpKey);
        // Builds the list for the log; two missing keys read "Blast_Cost", "Blast_Damage".
        missing += missing.empty() ? "\"" : ", \"";
        missing += key.mpKey;
        missing += "\"";
    }
    // A skill reads its sheet at every use: the fault is told once a run.
    if (!missing.empty() && GameAccess::FirstReport(sheet)) {
        const char* path = data->GetOpened().length() ? data->GetOpened().c_str() : sheet;
        if (!data->IsOpened())
            LoggerSystem::Log(eLogKind_Error, "Game: the skill sheet \"%s\" is missing; the skills use their own values\n",
                              path);
        else
            LoggerSystem::Log(eLogKind_Error,
                              "Game: the skill sheet \"%s\" holds no %s; the skills use their own values for it\n", path,
                              missing.c_str());
    }
    return true;
}

float SkillValue(const char* sheet, const char* key) {
    // This 0 is the result if ReadSkillSheet returns before it reaches the key.
    float value = 0.0f;
    ReadSkillSheet(sheet, {{key, &value}});
    return value;
}

GameObject* SinglePlayer() {
    SceneSystem* scenes = GameAccess::Scenes();
    if (!scenes) return nullptr;
    const AutoArray<GameObject*>& players = scenes->FindGameObjectByTag(OString("Player"));
    // With no player or with several there is no single target, so the result is null and callers
    // must allow for it.
    return players.size() == 1 ? players[0] : nullptr;
}

bool Contains(const AutoArray<uint64_t>& ids, uint64_t id) {
    for (const uint64_t present : ids)
        if (present == id) return true;
    return false;
}

bool FastRemoveId(AutoArray<uint64_t>& ids, uint64_t id) {
    for (uint64_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != id) continue;
        // Removes the first match only. ForceFlame relies on this: an id entered twice is still
        // listed after one removal.
        ids.FastRemove(i);
        return true;
    }
    return false;
}

} // namespace Quorvane::SkillSupport
