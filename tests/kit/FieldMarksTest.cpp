/*
 * Checks the marks that decide how registered fields appear in the inspector. The first test looks
 * up each field by class and field name in the engine registry, through FieldOf, and examines the
 * attributes stored with it. The second builds the enum and flag attributes directly and compares
 * the values they keep. Neither needs a kit object, because registration data and constructors are
 * enough.
 */
#include "Zelmark/Scripts/ConditionalAttribute/HvBoolShowAttribute.h"
#include "Zelmark/Scripts/ConditionalAttribute/HvEnumShowAttribute.h"
#include "Zelmark/Scripts/ConditionalAttribute/HvFlagShowAttribute.h"
#include "Zelmark/Scripts/ConditionalAttribute/HvReadOnlyAttribute.h"
#include "Zelmark/Scripts/HVConfig.h"

#include "engine/core/Registry.h"

#include <gtest/gtest.h>

using Holvane::Zelmark::HVConfig;

namespace {

// An unknown class and an unknown field both give null, so test the result before reading
// attributes. The pointer leads into the registry's own list, not to a copy.
const engine::FieldInfo* FieldOf(const char* cls, const char* field) {
    const engine::ClassInfo* info = engine::Registry::Find(cls);
    if (!info) return nullptr;
    for (const auto& f : info->fields)
        if (f.name == field) return &f;
    return nullptr;
}

} // namespace

TEST(InspectorMarks, TheConfigurationShowsSwitchDependentFieldsAndKeepsImportedOnesReadOnly) {
    struct Case {
        const char* cls;
        const char* field;
        const char* shownWhen; // null: read-only
    };
    const Case cases[] = {
        {"HVConfig", "VibrationDebugLog", "Vibration"},
        {"HVConfig", "UseBannersInEditor", "UseBanners"},
        {"HVConfig", "TransparentBannerBackground", "UseBanners"},
        {"HVConfig", "firstInterstitialDelay", "useCustomFirstInterDelay"},
        {"HVConfig", "newSettingsWindowTemplate", "overrideSettingsWindow"},
        {"HVConfig.Notification", "numberBadge", "optionBadge"},
        {"HVConfig", "NotifAuthorizationSound", nullptr},
        {"HVConfig", "Name", nullptr},
        {"HVConfig", "AmazonAndroidBanner", nullptr},
        {"ResourcesManager", "numberMaps", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const engine::FieldInfo* f = FieldOf(c.cls, c.field);
        // A fatal check, because the lines below dereference f. A renamed field stops here with
        // its name in the trace.
        ASSERT_NE(f, nullptr);
        if (c.shownWhen) {
            const auto* show = engine::FindAttribute<HvBoolShowAttribute>(f->attributes);
            ASSERT_NE(show, nullptr);
            EXPECT_EQ(show->ConditionalSourceField, c.shownWhen);
            EXPECT_TRUE(show->ShowWhenEqualToValue);
            EXPECT_FALSE(show->IsReadOnly);
        } else {
            EXPECT_NE(engine::FindAttribute<HvReadOnlyAttribute>(f->attributes), nullptr);
        }
    }
    // A field registered without a mark has an empty attribute list, so the marks above are not
    // given by default.
    EXPECT_TRUE(FieldOf("HVConfig", "gameHvId")->attributes.empty());
}

TEST(InspectorMarks, EnumFormsKeepNamesAndFlagFormsKeepNumbers) {
    using Cat = HVConfig::HVLogCategories;
    // A value with no matching name is kept as its number in text: the cast 64 becomes "64".
    const HvEnumShowAttribute named("activeLogs", true,
                                    {Cat::ZMRequests, Cat::ApplovinMax, static_cast<Cat>(64)});
    EXPECT_EQ(named.ShowWhenEqualToValues, (std::vector<std::string>{"ZMRequests", "ApplovinMax", "64"}));
    EXPECT_TRUE(named.IsReadOnly);
    // Here the numbers themselves are stored, ZMResourceLoad as 1 and ApplovinMax as 4. With no
    // bool passed, the attribute is not read-only.
    const HvFlagShowAttribute flags("activeLogs", {Cat::ZMResourceLoad, Cat::ApplovinMax});
    EXPECT_EQ(flags.ShowWhenEqualToValues, (std::vector<int>{1, 4}));
    EXPECT_FALSE(flags.IsReadOnly);
}
