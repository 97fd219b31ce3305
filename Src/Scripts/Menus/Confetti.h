#pragma once
// A burst of confetti over a screen: every time its object is shown, pieces of paper fly up
// from its middle, tumble, fall and fade within a few seconds. A decoration of the win and
// unlock screens; nothing waits on it.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Holvane {

class Confetti : public HVBehaviour {
public:
    int pieces = 90;
    float lifetime = 2.4f;

    // Pieces still flying.
    int Flying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::GameObject> object;
        glm::vec2 position{0.0f}, velocity{0.0f};
        float angle = 0.0f, spin = 0.0f;
    };
    void Burst();
    void Clear();

    std::vector<Piece> _pieces;
    float _age = 0.0f;
};

} // namespace Holvane
