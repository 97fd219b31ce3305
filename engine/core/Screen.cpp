/*
 * Keeps the current size in two file-local ints, held at 1 or more so Aspect() never divides by
 * zero.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int width = Screen::ReferenceWidth;
int height = Screen::ReferenceHeight;
} // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }

void Screen::SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}

} // namespace engine
