#pragma once
// Writes a live object tree in the template form that TemplateParser reads, references
// below the root as "#Path[:Type]". For saving authored content and for round trips.
#include "engine/core/WriteContext.h"

namespace engine {

class GameObject;

class TemplateWriter {
public:
    static Json Write(const GameObject& root);
};

} // namespace engine
