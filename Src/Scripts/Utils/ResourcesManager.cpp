/*
 * Maps the saved level to a template in a list with one slot per map, loading a slot the first
 * time it is needed. Creation fixes the list's size, so it must run before a map is requested. The
 * chosen template is then remembered and returned until it is cleared, which keeps a random choice
 * stable between calls.
 */
#include "Src/Scripts/Utils/ResourcesManager.h"

#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Scripts/Abstracts/AResourcesManager.h"
#include "Zelmark/Scripts/ConditionalAttribute/HvReadOnlyAttribute.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<ResourcesManager>("ResourcesManager")
                     .Base<HVBehaviour>()
                     .Order(-1)
                     .Field("forceMap", &ResourcesManager::forceMap)
                     .Field("ignoreFirstMapRandom", &ResourcesManager::ignoreFirstMapRandom)
                     .Field("numberMaps", &ResourcesManager::numberMaps)
                     .Mark(std::make_shared<HvReadOnlyAttribute>());

} // namespace

int ResourcesManager::CountMaps() {
    int count = 0;
    // Counting stops at the first gap: with Map0, Map1 and Map3 the result is 2.
    while (engine::Resources::Exists<engine::Template>(MapPath(count)))
        ++count;
    return count;
}

void ResourcesManager::OnCreated() {
    HVBehaviour::OnCreated();
    // A positive count set in the scene is kept and the files are not probed.
    if (numberMaps <= 0) numberMaps = CountMaps();
    if (numberMaps <= 0) {
        engine::Log::Error("[ResourcesManager] no map template under " + PATH_MAP +
                           " (numberMaps is 0); no level can be loaded");
        numberMaps = 0;
    }
    _controlMapNumber = numberMaps;
    _maps.assign(static_cast<size_t>(numberMaps), nullptr);
}

ResourcesManager::MapTemplate ResourcesManager::GetMap() {
    if (_mapLast) return _mapLast;
    if (_maps.empty()) {
        engine::Log::Error("[ResourcesManager] numberMaps is 0; there is no map to play");
        return nullptr;
    }
    int level = dataManager() ? dataManager()->GetLevel() : DataManager::DEFAULT_LEVEL;
    // Levels start at 1 and slots at 0, so level 3 takes slot 2.
    int index = std::max(level, 1) - 1;
    const int count = static_cast<int>(_maps.size());
    // With 10 maps, level 10 still takes slot 9; from level 11 on the slot is drawn at random.
    if (index >= count) index = engine::Random::Range(ignoreFirstMapRandom, count);
    MapTemplate map = _GetMap(index);
    if (!map) {
        engine::Log::Error("[ResourcesManager] map template " + MapPath(index % count) +
                           " is missing or has no Map on its root; playing " + MapPath(0));
        map = _GetMap(0);
    }
    // If map 0 failed too, this stays null and the next call tries again.
    _mapLast = map;
    return map;
}

ResourcesManager::MapTemplate ResourcesManager::_GetMap(int index) {
    const int count = static_cast<int>(_maps.size());
    // Wraps any index into the list: with 5 maps, 7 becomes 2 and -1 becomes 4. The list must not
    // be empty, or this divides by zero; GetMap checks that first.
    index = ((index % count) + count) % count;
    MapTemplate& slot = _maps[static_cast<size_t>(index)];
    if (!slot) {
        MapTemplate loaded = AResourcesManager::Load<engine::Template>(MapPath(index));
        // Only a template with a Map on its root fills the slot; otherwise it stays null and a
        // later request loads again.
        if (loaded && !loaded->IsScene() && loaded->RootCount() > 0 && loaded->Root()->GetComponent<Map>())
            slot = std::move(loaded);
    }
    return slot;
}

} // namespace Holvane
