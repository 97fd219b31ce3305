#pragma once
// Starts the social-network service when the configuration names its application, sends
// the activation event once it is up, and stops the game while its screens cover it.
#include "Zelmark/Scripts/BaseManager.h"

namespace Holvane::Zelmark {

class FBManager : public BaseManager {
public:
    bool IsEnable() const { return _isEnable; }

protected:
    void Awake() override;

private:
    void InitCallback();
    void OnHide(bool isGameShown);

    bool _isEnable = false;
};

} // namespace Holvane::Zelmark
