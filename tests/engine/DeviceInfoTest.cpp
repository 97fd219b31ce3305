/*
 * Checks that the device id is derived repeatably from the machine id and the application's name
 * without showing the machine id, and that the device description can be overridden and restored.
 */
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/AppInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using namespace engine;

TEST(DeviceInfoTest, IdIsANameBasedUuidOfMachineAndApplication) {
    const std::string id = DeviceInfo::DeriveId("0123456789abcdef0123456789abcdef", "com.example.a");
    // The 5 opening the third group marks a name-based SHA-1 UUID, and 8, 9, a or b opening the
    // fourth marks the standard variant.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(DeviceInfo::DeriveId("0123456789abcdef0123456789abcdef", "com.example.a"), id);
    EXPECT_NE(DeviceInfo::DeriveId("0123456789abcdef0123456789abcdef", "com.example.b"), id);
    EXPECT_NE(DeviceInfo::DeriveId("0123456789abcdef0123456789abcdee", "com.example.a"), id);
    // Without a machine id there is no device id, rather than one that every such machine would
    // share.
    EXPECT_EQ(DeviceInfo::DeriveId("", "com.example.a"), "");
}

TEST(DeviceInfoTest, ThisDeviceHasOneIdThatHidesItsMachineId) {
    const std::string& id = DeviceInfo::UniqueId();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(DeviceInfo::UniqueId(), id);
    std::string machine;
    std::ifstream("/etc/machine-id") >> machine;
    // The file may be missing or unreadable; machine then stays empty and these checks are
    // skipped.
    if (!machine.empty()) {
        EXPECT_EQ(id, DeviceInfo::DeriveId(machine, AppInfo::IDENTIFIER));
        EXPECT_EQ(id.find(machine.substr(0, 8)), std::string::npos);
    }
}

TEST(DeviceInfoTest, DescriptionComesFromTheSystemUnlessOverridden) {
    DeviceDescription system = DeviceInfo::Describe();
    EXPECT_FALSE(system.model.empty());
    EXPECT_FALSE(system.operatingSystem.empty());
    EXPECT_FALSE(system.processorType.empty());
    EXPECT_GT(system.memoryMb, 0);
    EXPECT_GT(system.processorCount, 0);
    EXPECT_GE(system.processorFrequencyMhz, 0);

    DeviceInfo::OverrideDescription(DeviceDescription{"Phone", "Android 14", 4096, 8, 2400, "ARM64"});
    EXPECT_EQ(DeviceInfo::Describe().model, "Phone");
    // The override holds for later calls until nullopt clears it, so it must not be left set for
    // other tests.
    DeviceInfo::OverrideDescription(std::nullopt);
    EXPECT_EQ(DeviceInfo::Describe().model, system.model);
}
