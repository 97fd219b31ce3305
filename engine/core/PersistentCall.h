#pragma once
// One call of a CallList that comes from data: a method by name on an object or component,
// with a constant argument.
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

#include <string>

namespace engine {

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    MethodArg argument;
    // An object argument is kept here as well, so a destroyed one reads as null.
    Ref<Object> objectArgument;
};

} // namespace engine
