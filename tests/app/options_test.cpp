/*
 * Feeds argument lists to parseOptions and checks both halves of its result: the parsed options,
 * and an error string that is empty on success. One test covers accepted lines and defaults, the
 * other walks a table of refused ones.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

using app::parseOptions;

TEST(Options, ValidCommandLines) {
    auto r = parseOptions({"--data-dir", "/tmp/d", "--gallery-dir=/tmp/g", "--scale", "1.5",
                           "--headless", "--frames", "90", "--screenshot", "out.png"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.galleryDir, "/tmp/g");
    EXPECT_DOUBLE_EQ(r.options.scale, 1.5);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 90);
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_FALSE(r.options.help);

    // With no arguments the numbers keep values that mean "not given": a scale of 0 is refused
    // when typed, as the table below shows, so it cannot be mistaken for a choice.
    auto none = parseOptions({});
    ASSERT_EQ(none.error, "");
    EXPECT_EQ(none.options.frames, -1);
    EXPECT_EQ(none.options.scale, 0);
    EXPECT_FALSE(none.options.headless);
    EXPECT_TRUE(parseOptions({"--help"}).options.help);
}

TEST(Options, BadCommandLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12x"}, "12x"},
        {{"--scale", "abc"}, "abc"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "100"}, "--scale"},
        {{"--scale", "nan"}, "--scale"},
        {{"--data-dir="}, "--data-dir needs a non-empty value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"level3"}, "unknown option 'level3'"},
    };
    for (const auto& c : cases) {
        auto r = parseOptions(c.args);
        // A substring match leaves the rest of the wording free. No entry is empty, so bad input
        // that is accepted, with its empty error, fails here too.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << c.args[0] << ": error was '" << r.error << "'";
    }
}
