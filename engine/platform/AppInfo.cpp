/*
 * Answers whether this is a debug build from a compile-time macro, unless a runtime override is
 * set.
 */
#include "engine/platform/AppInfo.h"

#ifndef HOLVANE_TEST_BUILD
#define HOLVANE_TEST_BUILD 0
#endif

namespace engine {

namespace {

std::optional<bool> sOverride;

} // namespace

bool AppInfo::IsDebugBuild() { return sOverride.value_or(HOLVANE_TEST_BUILD != 0); }

void AppInfo::OverrideDebugBuild(std::optional<bool> debug) { sOverride = debug; }

} // namespace engine
