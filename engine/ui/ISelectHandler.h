#pragma once
namespace engine {

// The object became the event system's selected object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

} // namespace engine
