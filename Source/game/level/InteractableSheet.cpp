#include "game/level/InteractableSheet.h"

#include "foundation/OString.h"
#include "game/GameAccess.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

bool InteractableSheet::Read(std::initializer_list<Key> keys) {
    DatabaseSystem* database = GameAccess::Database();
    if (!database || !database->OpenData(OString(kName))) return false;
    const DataSheet* sheet = database->GetDatabase(OString(kName));
    // Registered but its file is gone: the values stored with the prop stand.
    if (!sheet || !sheet->IsOpened()) return false;
    for (const Key& key : keys) *key.mpField = sheet->GetElement<float>(OString(key.mpName));
    return true;
}

} // namespace Quorvane
