/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position,
 * and passes changes down the tree. The setters end in Set, which stores the values and runs
 * Recompute; that reads the parent's rectangle, moves the Transform, recurses into the children
 * and then tells the size handlers. The local x and y last put on the Transform are kept in
 * _written, and a difference from them means a move from outside. Sync folds such a move into the
 * anchored position, so it has to run before that field is used.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IRectSizeHandler.h"

#include <glm/geometric.hpp>
#include <typeinfo>

namespace engine {

namespace {
const auto reg =
    Reflect<RectTransform>("RectTransform")
        .Base<Component>()
        .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);

// Size handlers may resize again; past this depth something loops.
constexpr int kMaxDepth = 64;
} // namespace

RectTransform* RectTransform::Find(const GameObject* object) {
    // The class is final, so comparing types is enough and far cheaper than casting.
    for (auto& c : object->Components())
        if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = Find(object)) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = _gameObject ? _gameObject->Parent() : nullptr;
    ObjectId id = parent ? parent->Id() : ObjectId{};
    // The search is repeated when the parent object changes, and also while the parent has no
    // rect, since one may be added later.
    if (!(id == _parentSeen) || (parent && !_parentRect)) {
        _parentSeen = id;
        _parentRect = parent ? Find(parent) : nullptr;
    }
    return _parentRect.Get();
}

void RectTransform::Sync() const {
    if (!_hasWritten || !_gameObject) return;
    glm::vec3 local = _gameObject->GetTransform()->LocalPosition();
    if (local.x == _written.x && local.y == _written.y) return;
    // With 10 written and the Transform now at 25, the anchored position grows by 15.
    _anchoredPosition += glm::vec2(local.x, local.y) - _written;
    _written = {local.x, local.y};
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                        glm::vec2 sizeDelta) {
    // A pending outside move is absorbed before the new values are stored; otherwise Recompute
    // would add it on top of the anchored position given here.
    Sync();
    // An explicit placement is the truth from the first one on, also on a rect just added.
    if (!_hasWritten && _gameObject) {
        const glm::vec3 local = _gameObject->GetTransform()->LocalPosition();
        // Without this, the first Recompute would derive the anchored position from where the
        // object stands and drop the one passed in.
        _written = {local.x, local.y};
        _hasWritten = true;
    }
    if (anchorMin != _anchorMin || anchorMax != _anchorMax || pivot != _pivot ||
        anchoredPosition != _anchoredPosition || sizeDelta != _sizeDelta)
        Relayout();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    Recompute(0);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    Set(value, _anchorMax, _pivot, AnchoredPosition(), _sizeDelta);
}
void RectTransform::SetAnchorMax(glm::vec2 value) {
    Set(_anchorMin, value, _pivot, AnchoredPosition(), _sizeDelta);
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Set(min, max, _pivot, AnchoredPosition(), _sizeDelta);
}
void RectTransform::SetPivot(glm::vec2 value) {
    Set(_anchorMin, _anchorMax, value, AnchoredPosition(), _sizeDelta);
}
void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    Set(_anchorMin, _anchorMax, _pivot, value, _sizeDelta);
}
void RectTransform::SetSizeDelta(glm::vec2 value) {
    Set(_anchorMin, _anchorMax, _pivot, AnchoredPosition(), value);
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
    glm::vec2 shift = value - OffsetMin();
    // Moves the lower-left corner and keeps the other. With pivot 0.5, position 0 and size delta
    // 100, setting -30 gives shift 20, position 10 and size delta 80, so the upper corner stays at
    // 50.
    Set(_anchorMin, _anchorMax, _pivot, AnchoredPosition() + shift * (glm::vec2(1.0f) - _pivot),
        _sizeDelta - shift);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    glm::vec2 shift = value - OffsetMax();
    Set(_anchorMin, _anchorMax, _pivot, AnchoredPosition() + shift * _pivot, _sizeDelta + shift);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* parent = ParentRect();
    float parentSize = parent ? parent->Size()[i] : 0.0f;
    glm::vec2 delta = _sizeDelta;
    // The size delta is what the rectangle adds to the span of its anchors: in a parent of 200
    // with anchors 0 and 1, a size of 150 needs -50.
    delta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
    bool farEdge = edge == Edge::Right || edge == Edge::Top;
    glm::vec2 amin = _anchorMin, amax = _anchorMax, pos = AnchoredPosition(), delta = _sizeDelta;
    amin[i] = amax[i] = farEdge ? 1.0f : 0.0f;
    delta[i] = size;
    // The position is that of the pivot, not of the edge. For the right edge, inset 10, size 40
    // and pivot 0.25 give -10 - 30 = -40.
    pos[i] = farEdge ? -inset - size * (1.0f - _pivot[i]) : inset + size * _pivot[i];
    Set(amin, amax, _pivot, pos, delta);
}

void RectTransform::Stretch() { Set({0.0f, 0.0f}, {1.0f, 1.0f}, _pivot, {0.0f, 0.0f}, {0.0f, 0.0f}); }

void RectTransform::Refresh() { Recompute(0); }

void RectTransform::Recompute(int depth) {
    if (!_gameObject) return;
    // The depth counts child levels below the rect where the recomputation started; a rect past
    // the limit keeps its old values.
    if (depth > kMaxDepth) {
        Log::Error("[UI] rect layout of " + _gameObject->Name() + " does not settle");
        return;
    }
    Transform* t = _gameObject->GetTransform();
    glm::vec3 current = t->LocalPosition();
    GameObject* parentObject = _gameObject->Parent();
    ObjectId under = parentObject ? parentObject->Id() : ObjectId{};
    // Moved to another parent keeping its world place: the Transform's new local position
    // is the truth. Moved keeping its local values, or not moved: the anchored position is.
    bool keepsWorldPlace =
        !(under == _laidOutUnder) && _hasWritten && (current.x != _written.x || current.y != _written.y);
    // Updated after the comparison above, so a change of parent is noticed once.
    _laidOutUnder = under;
    // After a move that kept the world place, the difference from _written comes from the new
    // parent and must not be added as a shift.
    if (!keepsWorldPlace) Sync();
    glm::vec2 lo{0.0f}, hi{0.0f};
    if (RectTransform* parent = ParentRect()) {
        const Rect& pr = parent->_rect;
        // A parent spanning -100 to 100 with anchors 0.25 and 0.75 gives -50 and 50; a size delta
        // of 20 then makes the size 120. Without a parent rect both stay 0 and the size is the
        // size delta.
        lo = pr.Min() + _anchorMin * pr.Size();
        hi = pr.Min() + _anchorMax * pr.Size();
    }
    glm::vec2 size = (hi - lo) + _sizeDelta;
    // A rect added to a placed object keeps the object where it is.
    if (!_hasWritten || keepsWorldPlace) {
        // This is the formula for local below, solved for the anchored position, so the Transform
        // stays where it is.
        _anchoredPosition = glm::vec2(current.x, current.y) - (lo + (hi - lo) * _pivot);
        Relayout();
    }
    glm::vec2 local = lo + (hi - lo) * _pivot + _anchoredPosition;
    // Written down first, so the move watcher knows this move for the layout's own.
    _written = local;
    _hasWritten = true;
    if (current.x != local.x || current.y != local.y) {
        t->SetLocalPosition({local.x, local.y, current.z});
        Relayout();
    }

    // The pivot is the local origin: pivot 0.25 and size 100 span -25 to 75.
    Rect rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // Children depend on this rectangle and not on the local position, so a mere move stops here.
    // The notified size starts at -1, which lets a first pass through even when the rectangle
    // equals its default.
    if (rect == _rect && size == _notifiedSize) return;
    Relayout();
    // Stored before the recursion, because the children read it as their parent's rectangle.
    _rect = rect;
    for (const auto& child : Node().Children())
        if (RectTransform* c = child.Get()) c->Recompute(depth + 1);
    if (size != _notifiedSize) {
        // Recorded before the handlers run, since one that resizes this rect enters Recompute
        // again and compares against it.
        _notifiedSize = size;
        NotifySizeChanged();
    }
}

void RectTransform::Awake() {
    // Moves made on the Transform from outside are taken into the layout at the next pass.
    Transform::SetMoveWatcher(&RectTransform::Watch);
    GetTransform()->WatchMoves(true);
    Refresh();
}

void RectTransform::Watch(Transform& moved) {
    RectTransform* rt = Find(moved.GetGameObject());
    if (!rt || !rt->_hasWritten) return;
    const glm::vec3 local = moved.LocalPosition();
    // This only requests a layout; the anchored position takes the move in at the next Sync.
    if (local.x != rt->_written.x || local.y != rt->_written.y) rt->Relayout();
}

void RectTransform::Relayout() const { Canvas::MarkLayoutDirty(_gameObject); }

void RectTransform::NotifySizeChanged() {
    // The caller has already recorded the size, so a change on an inactive object is not announced
    // later.
    if (!_gameObject->ActiveInHierarchy()) return;
    // Over a copy: a handler may add components.
    std::vector<IRectSizeHandler*> handlers;
    for (auto& c : _gameObject->Components())
        if (auto* h = dynamic_cast<IRectSizeHandler*>(c.get())) handlers.push_back(h);
    for (auto* h : handlers)
        h->OnRectSizeChanged();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const Transform* t = _gameObject->GetTransform();
    glm::vec2 lo = _rect.Min(), hi = _rect.Max();
    return {t->TransformPoint({lo.x, lo.y, 0.0f}), t->TransformPoint({lo.x, hi.y, 0.0f}),
            t->TransformPoint({hi.x, hi.y, 0.0f}), t->TransformPoint({hi.x, lo.y, 0.0f})};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
    return ScreenPointsToLocal({&screen, 1}, {&local, 1});
}

bool RectTransform::ScreenPointsToLocal(std::span<const glm::vec2> screen, std::span<glm::vec2> local) const {
    Canvas* canvas = _gameObject->GetComponentInParent<Canvas>();
    const Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    const Transform* t = _gameObject->GetTransform();
    // The rectangle's plane passes through the object's position with local z as its normal. These
    // look-ups hold for all the points, so they stay outside the loop.
    const glm::vec3 normal = t->TransformDirection({0.0f, 0.0f, 1.0f});
    const glm::vec3 position = t->Position();
    const glm::mat4 toLocal = t->WorldToLocal();
    for (size_t i = 0; i < screen.size() && i < local.size(); ++i) {
        glm::vec3 origin, direction;
        // A miss ends the whole call, with the points before it already written to the output.
        if (!Canvas::ScreenRay(root, screen[i], origin, direction)) return false;
        float denom = glm::dot(normal, direction);
        // A ray almost parallel to the plane has no usable meeting point, and the division below
        // would blow up.
        if (std::abs(denom) < 1e-8f) return false;
        // With the ray starting at z -10, direction z 1 and the plane at z 0, the distance is 10.
        float distance = glm::dot(position - origin, normal) / denom;
        glm::vec3 p = glm::vec3(toLocal * glm::vec4(origin + direction * distance, 1.0f));
        local[i] = {p.x, p.y};
    }
    return true;
}

} // namespace engine
