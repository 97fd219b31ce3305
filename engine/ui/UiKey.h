#pragma once
namespace engine {

// The keys that edit text; everything printable arrives as text.
enum class UiKey { Backspace, Delete, Enter, Escape, Left, Right, Home, End };

} // namespace engine
