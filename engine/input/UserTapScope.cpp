/*
 * Counts the scopes alive, so nested taps stay active until the outermost one ends.
 */
#include "engine/input/UserTapScope.h"

namespace engine {

namespace {
int sTaps = 0;
} // namespace

UserTapScope::UserTapScope() { ++sTaps; }
UserTapScope::~UserTapScope() { --sTaps; }
bool UserTapScope::Active() { return sTaps > 0; }

} // namespace engine
