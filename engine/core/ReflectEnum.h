#pragma once
// Names for an enum's values, so data may write "Chase" where the code has State::Chase.
// Fields of an enum always accept the plain int; they are written as ints.
//
//   namespace { const auto reg = engine::ReflectEnum<State>("State").Value("Idle", State::Idle)
//       .Value("Chase", State::Chase); }
#include "engine/core/Registry.h"

namespace engine {

template <class E>
requires std::is_enum_v<E>
class ReflectEnum {
public:
    explicit ReflectEnum(std::string name) : _info(&Registry::AddEnum(std::move(name), typeid(E))) {}

    ReflectEnum& Value(std::string name, E value) {
        _info->values.emplace_back(std::move(name), static_cast<int>(value));
        return *this;
    }

private:
    EnumInfo* _info;
};

} // namespace engine
