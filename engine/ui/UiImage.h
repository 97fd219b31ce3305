#pragma once
// A sprite (or a plain colour) in a rectangle: simple, sliced along the sprite's
// border, or filled part way.
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Rect.h"

#include <memory>

namespace engine {

class UiSprite;

class UiImage : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins by method. Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1.
    // Radial90, the corner: BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3.
    // Radial180 and Radial360, the edge: Bottom 0, Left 1, Top 2, Right 3.

    const std::shared_ptr<const UiSprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const UiSprite> sprite);
    Type GetType() const { return _type; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);
    // UiSprite pixels per canvas unit, for sliced borders and the native size.
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnit; }
    void SetPixelsPerUnitMultiplier(float value);
    // The rectangle takes the sprite's size.
    void SetNativeSize();

    const UiTexture* Texture() const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void BuildMesh(UiMesh& mesh) override;

private:
    void BuildSliced(UiMesh& mesh, const Rect& r);
    void BuildFilled(UiMesh& mesh, const Rect& r);
    Rect DrawRect() const;

    std::shared_ptr<const UiSprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _pixelsPerUnit = 1.0f;
};

} // namespace engine
