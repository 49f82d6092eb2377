// The whole game launched headless, with what a player's taps need: a control's middle, a
// dialog's button, and the wait until a screen has come in and takes touches.
#pragma once

#include "app/GameRoot.h"
#include "platform/testing/GameDriver.h"
#include "shell/Shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<platform::GameDriver>(makeGameRoot);
        root = game->rootAs<shell::MainTimeline>();
        ASSERT_TRUE(root);
    }
    void TearDown() override {
        root.reset();
        game.reset();
    }

    // A tap on the middle of a control (or the one at an instance path), where it is drawn.
    void tapOn(const platform::DisplayObjectPtr& control) {
        ASSERT_TRUE(control);
        game->tapMiddle(control);
    }
    void tapOn(const std::string& path) { tapOn(game->require(path)); }
    // A button of the overlay now on show, by its instance name.
    void answer(const std::string& overlay, const std::string& button) {
        auto shown = game->stage().child<platform::Sprite>(overlay);
        ASSERT_TRUE(shown) << overlay;
        tapOn(shown->child<platform::Sprite>("card")->requireChild(button));
    }
    bool listens(const std::string& path) const {
        auto control = game->find(path);
        return control && control->hasEventListener(platform::TouchEvent::TOUCH_BEGIN);
    }
    // Steps until the screen of `frame` has come in and takes touches.
    bool reach(int frame, const std::string& control) {
        return game->stepUntil([&] { return root->currentFrame() == frame && listens(control); },
                               900);
    }

    std::unique_ptr<platform::GameDriver> game;
    std::shared_ptr<shell::MainTimeline> root;
};
