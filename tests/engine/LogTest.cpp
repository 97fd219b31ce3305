/*
 * Checks two gates on log output as a capture sees it: the minimum level, and a named category
 * that stays silent until it is switched on.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CaptureSeesLinesAtOrAboveLevelAndCategoriesGate) {
    LogCapture capture;
    Log::SetConsoleMuted(true);
    Log::SetLevel(LogLevel::Info);
    Log::Debug("[T] hidden");
    Log::Info("[T] shown");
    Log::Write("net", LogLevel::Info, "[Net] off");
    Log::SetCategory("net", true);
    Log::Write("net", LogLevel::Warning, "[Net] on");
    Log::SetCategory("net", false);
    // Undone through the same static switch, which would otherwise stay set after this test.
    Log::SetConsoleMuted(false);

    EXPECT_FALSE(capture.Contains("hidden"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "[T] shown"));
    EXPECT_FALSE(capture.Contains("[Net] off"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Net] on"));
}
