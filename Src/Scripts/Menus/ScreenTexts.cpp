#include "Src/Scripts/Menus/ScreenTexts.h"

#include "Src/Scripts/Utils/DataManager.h"

#include "engine/ui/Text.h"

#include <string>

namespace Holvane {

void ScreenTexts::SetLevel(engine::Text* text, const DataManager* data, int offset) {
    if (!text || !data) return;
    text->SetText("LEVEL " + std::to_string(data->GetLevel() + offset));
}

} // namespace Holvane
