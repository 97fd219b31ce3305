#pragma once
namespace engine {

// Implemented by a component that must know when its object's rectangle changes size.
class IRectSizeHandler {
public:
    virtual ~IRectSizeHandler() = default;
    virtual void OnRectSizeChanged() = 0;
};

} // namespace engine
