#pragma once
// A text in a rectangle: font, size, alignment, colour, wrapping, truncation, line
// spacing and the rich-text subset (bold, colour, size tags).
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

class Font;

class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    // Best fit: with a maximum size set, the text takes the largest size from the minimum
    // to the maximum at which it fits its box with no word broken.
    float MinFontSize() const { return _minFontSize; }
    void SetMinFontSize(float size);
    float MaxFontSize() const { return _maxFontSize; }
    void SetMaxFontSize(float size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalOverflow GetHorizontalOverflow() const { return _horizontal; }
    void SetHorizontalOverflow(HorizontalOverflow overflow);
    VerticalOverflow GetVerticalOverflow() const { return _vertical; }
    void SetVerticalOverflow(VerticalOverflow overflow);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool on);

    // The lines and glyphs as last drawn (laid out on demand).
    const TextLayout& Layout();

    const UiTexture* Texture() const override;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float PreferredWidth() const override { return _preferred.x; }
    float PreferredHeight() const override { return _preferred.y; }

protected:
    void BuildMesh(UiMesh& mesh) override;
    bool MeshOutOfDate() const override;

private:
    TextSettings Settings(float pixelScale) const;
    const TextLayout& Layout(float pixelScale);
    void Changed();

    std::string _text;
    std::shared_ptr<Font> _font;
    float _fontSize = 32.0f;
    float _minFontSize = 0.0f;
    float _maxFontSize = 0.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalOverflow _horizontal = HorizontalOverflow::Wrap;
    VerticalOverflow _vertical = VerticalOverflow::Overflow;
    float _lineSpacing = 1.0f;
    bool _richText = true;

    TextLayout _layout;
    bool _layoutDirty = true;
    // The best fit's size for the text as it is in _fitBox (the search lays the text out
    // several times; a colour change need not repeat it).
    float _fitSize = -1.0f;
    glm::vec2 _fitBox{-1.0f};
    glm::vec2 _layoutBox{-1.0f};
    float _layoutScale = 0.0f;
    glm::vec2 _preferred{0.0f};
    bool _preferredWidthDirty = true;
    float _preferredHeightFor = -1.0f;
    uint32_t _builtStamp = 0;
};

} // namespace engine
