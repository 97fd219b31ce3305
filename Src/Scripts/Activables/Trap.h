#pragma once
// A floor trap of two doors that swing open and shut on level-data events.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Holvane {

class Trap : public HVBehaviour {
public:
    engine::Ref<engine::Transform> _rDoor;
    engine::Ref<engine::Transform> _lDoor;
    bool isClose = true;

    void Open();
    void Close();
};

} // namespace Holvane
