#pragma once
// Chooses the map template of the saved level and keeps the loaded templates for the run;
// created before the ordinary game components.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace Holvane {

class Map;

class ResourcesManager : public HVBehaviour {
public:
    using MapTemplate = std::shared_ptr<const engine::Template>;

    static inline const std::string PATH_MAP = "Maps/";

    engine::Ref<Map> forceMap;
    // The lowest index the random choice may return once the levels outrun the maps.
    int ignoreFirstMapRandom = 0;
    // 0 in the scene: counted from the map files at creation.
    int numberMaps = 0;

    // The template for the saved level; the same one until a win clears `mapLast`. Map 0
    // stands in for a missing template; null only when map 0 is missing too.
    MapTemplate GetMap();
    const MapTemplate& mapLast() const { return _mapLast; }
    void SetMapLast(MapTemplate map) { _mapLast = std::move(map); }

    // Consecutive "Maps/Map<i>" templates from 0.
    static int CountMaps();
    static std::string MapPath(int index) { return PATH_MAP + "Map" + std::to_string(index); }

protected:
    void OnCreated() override;

private:
    MapTemplate _GetMap(int index);

    int _controlMapNumber = 0;
    std::vector<MapTemplate> _maps;
    MapTemplate _mapLast;
};

} // namespace Holvane
