/*
 * Checks that a shared level survives the way into a platform::Value and back through
 * checkSharedLevel, and that values which are no proper record are refused.
 */
#include "game/SharedLevelValue.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// startPoints is not set here, so the 400 read in the test is the type's own default. The start
// 112 stands on 111 with nothing above it.
levels::SharedLevel exampleLevel() {
    levels::SharedLevel level;
    level.name = "default";
    level.levels = {{111, 112}};
    level.levels_2 = {{121}};
    level.cubePos = 112;
    return level;
}

TEST(SharedLevelValue, TheValueFormMatchesTheText) {
    const platform::Value value = game::toValue(exampleLevel());
    EXPECT_EQ(value["name"].asString(), "default");
    EXPECT_EQ(value["levels"].at(0).at(1).asInt(), 112);
    EXPECT_EQ(value["levels_2"].at(0).at(0).asInt(), 121);
    EXPECT_EQ(value["startPoints"].at(0).at(1).asInt(), 400);
    EXPECT_EQ(value["cubePos"].at(0).asInt(), 112);
    auto back = game::checkSharedLevel(value);
    ASSERT_TRUE(back) << back.refusal;
    EXPECT_EQ(*back.level, exampleLevel());
}

TEST(SharedLevelValue, RefusesValuesThatAreNotRecords) {
    using platform::Value;
    EXPECT_FALSE(game::checkSharedLevel(Value()));
    EXPECT_FALSE(game::checkSharedLevel(Value(3)));
    Value nan = game::toValue(exampleLevel());
    // NaN has the type of a number, so a check of types alone would let it through.
    nan["startPoints"].at(0).at(0) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(game::checkSharedLevel(nan));
}

}  // namespace
