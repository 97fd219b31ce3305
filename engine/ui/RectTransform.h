#pragma once
// The rectangle of a UI element. It sits beside the object's Transform and drives the
// Transform's local x and y from the parent's rectangle, the anchors, the pivot, the
// anchored position and the size delta. A move made on the Transform from outside (a
// tween, a script) is taken over into the anchored position.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiNode.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace engine {

class Transform;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // The object's rect transform, added when it has none.
    static RectTransform* Of(GameObject* object);
    // The object's rect transform, or null.
    static RectTransform* Find(const GameObject* object);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const;
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    // All at once, with one recomputation.
    void Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
             glm::vec2 sizeDelta);

    // Lower-left and upper-right corners relative to their anchors.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchored to one edge of the parent, `inset` from it, `size` long on that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();

    // The rectangle in local space, relative to the pivot.
    const Rect& GetRect() const { return _rect; }
    glm::vec2 Size() const { return _rect.Size(); }
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Where a screen point (pixels, y up) meets this rectangle's plane, in local space;
    // through the event camera for a world-space canvas. False when it misses.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
    // The same for several points at once, sharing the look-ups; false when any misses.
    bool ScreenPointsToLocal(std::span<const glm::vec2> screen, std::span<glm::vec2> local) const;
    RectTransform* ParentRect() const;

    // Recomputes from the parent now. The layout pass calls it for every rect each
    // frame, which also catches reparenting and outside moves.
    void Refresh();

    // The UI components on this object.
    const UiNode& Node() const {
        _node.Update(_gameObject);
        return _node;
    }

    void Awake() override;

private:
    static void Watch(Transform& moved);
    // The tree this rect is in lays out again.
    void Relayout() const;
    void Sync() const;
    void Recompute(int depth);
    void NotifySizeChanged();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    Rect _rect{-50.0f, -50.0f, 100.0f, 100.0f};
    glm::vec2 _notifiedSize{-1.0f};
    // The local x, y last written to the Transform; anything else there came from outside.
    mutable glm::vec2 _written{0.0f};
    mutable bool _hasWritten = false;
    mutable ObjectId _parentSeen;
    ObjectId _laidOutUnder; // the parent object of the last recomputation
    mutable Ref<RectTransform> _parentRect;
    mutable UiNode _node;
};

} // namespace engine
