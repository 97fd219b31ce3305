#pragma once
// Data the authoring tools' debug windows share; the running kit leaves it alone.
#include <map>
#include <string>

namespace Holvane::Zelmark {

class HVEditorUtils {
public:
    static inline std::map<std::string, std::string> debugWindowCustomDatas;
};

} // namespace Holvane::Zelmark
