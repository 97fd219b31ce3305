#pragma once
// A perspective camera looking along its transform's +Z. The enabled camera of lowest
// depth (the first enabled among equals) is the one that renders. Screen positions are
// pixels from the bottom-left corner, y up, with z the distance along the view direction.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClear { SolidColor, Gradient, DepthOnly };

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // The sky for CameraClear::Gradient: top of the screen to its bottom.
    Color gradientTop{0.55f, 0.78f, 0.98f, 1.0f};
    Color gradientBottom{0.99f, 0.93f, 0.84f, 1.0f};
    int cullingMask = -1; // the layers drawn, one bit each

    static Camera* Main();

    Matrix4 ViewMatrix() const;
    // For the screen's aspect, or a given one.
    Matrix4 ProjectionMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // screen.z: distance from the camera along its view direction.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const;
    // ProjectionMatrix() * ViewMatrix() and its inverse, computed again only when the
    // camera's placement, its lens or the screen's size changed since the last call.
    const Matrix4& WorldToClip() const;
    const Matrix4& ClipToWorld() const;
    // Renewed whenever those matrices change, and unique among all cameras: an equal
    // revision means the same camera with the same view.
    uint64_t ViewRevision() const;

    // Also on the way out when no disable step runs (a runtime reset).
    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Lens {
        uint64_t placement = 0; // the transform's change stamp
        float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f;
        int width = 0, height = 0;
        bool operator==(const Lens&) const = default;
    };
    void Refresh() const;

    mutable Lens _lens;
    mutable uint64_t _revision = 0;
    static inline uint64_t _revisions = 0;
    mutable Matrix4 _worldToClip{1.0f};
    mutable Matrix4 _clipToWorld{1.0f};
};

} // namespace engine
