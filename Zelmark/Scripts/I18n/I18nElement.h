#pragma once
// Translates the text component on its own object: the text it holds when the element is
// created is the key, and the translation in the current language replaces it on every
// language change.
#include "Zelmark/Scripts/BaseManager.h"

#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

namespace Holvane::Zelmark {

class I18nElement : public BaseManager {
public:
    // Our one text component reads rich-text tags or not: one that reads them stands for
    // the rich text component, used only when the object has no plain one.
    bool usingRichText = false;

    void UpdateText();
    const std::string& Key() const { return _key; }

protected:
    void Awake() override;
    void OnDestroyNotQuitting() override;

private:
    std::string _key;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Text> _richText;
};

} // namespace Holvane::Zelmark
