/*
 * Registers the camera for reflection and turns its transform and lens fields into view and
 * projection matrices, which the point conversions combine in both directions. Enabling and
 * disabling a camera adds it to and removes it from the list in RenderWorld, and Main picks from
 * that list. Screen conversions read the current screen size on each call.
 */
#include "engine/render/Camera.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
const auto regClear = ReflectEnum<CameraClear>("CameraClear")
                          .Value("SolidColor", CameraClear::SolidColor)
                          .Value("Gradient", CameraClear::Gradient)
                          .Value("DepthOnly", CameraClear::DepthOnly);
const auto reg = Reflect<Camera>("Camera")
                     .Base<Behaviour>()
                     .Field("fieldOfView", &Camera::fieldOfView)
                     .Field("nearClip", &Camera::nearClip)
                     .Field("farClip", &Camera::farClip)
                     .Field("depth", &Camera::depth)
                     .Field("clearFlags", &Camera::clearFlags)
                     .Field("backgroundColor", &Camera::backgroundColor)
                     .Field("gradientTop", &Camera::gradientTop)
                     .Field("gradientBottom", &Camera::gradientBottom)
                     .Field("cullingMask", &Camera::cullingMask);
} // namespace

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera when depths are equal. With no camera listed
    // the result is null, so callers must check.
    for (Camera* c : RenderWorld::Cameras())
        if (!best || c->depth < best->depth) best = c;
    return best;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform* t = GetTransform();
    Vector3 eye = t->Position();
    return Math::LookAtMatrix(eye, eye + t->Forward(), t->Up());
}

Matrix4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Screen::Aspect()); }

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    return Math::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 clip = ProjectionMatrix() * ViewMatrix() * Vector4(world, 1.0f);
    // Signed: negative for a point behind the eye, whose x and y come out mirrored by the division
    // by a negative w.
    float distance = glm::dot(world - GetTransform()->Position(), GetTransform()->Forward());
    // A point level with the eye has w near zero, and dividing by it would give infinite
    // coordinates.
    if (std::abs(clip.w) < 1e-12f) return {0.0f, 0.0f, distance};
    Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Maps -1..1 to pixels: on a screen 800 wide, ndc.x 0.5 gives 0.75 * 800 = 600.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), distance};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Ray ray = ScreenPointToRay({screen.x, screen.y});
    // Measured from the eye, so that the point lies `screen.z` along the view axis.
    Vector3 eye = GetTransform()->Position();
    // Cosine between ray and view axis. At 0.5, a depth of 10 needs 10 / 0.5 = 20 units along the
    // ray.
    float along = glm::dot(ray.direction, GetTransform()->Forward());
    return eye + ray.direction * (along > 1e-6f ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    float x = screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    float y = screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    Matrix4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Clip depth -1 is the near plane and 1 the far plane.
    Vector4 nearPoint = inverse * Vector4(x, y, -1.0f, 1.0f);
    Vector4 farPoint = inverse * Vector4(x, y, 1.0f, 1.0f);
    Vector3 a = Vector3(nearPoint) / nearPoint.w;
    Vector3 b = Vector3(farPoint) / farPoint.w;
    // From the near plane, as a pick ray should not start behind what the camera can see.
    return {a, Math::Normalize(b - a)};
}

Camera::~Camera() { RenderWorld::Remove(this); }

void Camera::OnEnable() { RenderWorld::Add(this); }
void Camera::OnDisable() { RenderWorld::Remove(this); }

} // namespace engine
