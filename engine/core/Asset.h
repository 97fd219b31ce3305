#pragma once
// A configuration asset: a registered class whose serialised fields come from a JSON file
// in the store, {"type": "HVConfig", "fields": {...}}. Load it with Resources::Load<T>.
#include "engine/core/Resource.h"

namespace engine {

class Asset : public Resource {
public:
    // After the fields are read: derive lookup tables, clamp values.
    virtual void OnLoad() {}
};

} // namespace engine
