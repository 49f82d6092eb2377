// The root's listeners on the stage, the application and the music channel end with the root.
#include "ShellFixture.h"

#include "platform/Platform.h"

namespace shell::testing {

class RunLifetime : public ShellTest {};

TEST_F(RunLifetime, ReplacingTheRootEndsEveryListenerItHad) {
    MainTimeline& game = launch();
    ASSERT_GT(stepsToLeaveFrame1(), 0);
    game.progress.setSoundMusic(1);
    game.sound
        .startMusicWithFadeIn();  // a stage frame listener and a music-end listener of the root
    steps(2);
    std::weak_ptr<MainTimeline> old = root;
    root.reset();
    rt->setRoot(platform::make<platform::Sprite>());
    ASSERT_TRUE(old.expired()) << "nothing else holds the old root";

    steps(3);
    rt->activate(false);  // the old root's deactivate handler
    steps(3);
    rt->activate(true);
    steps(1);
    platform::Event invoke(platform::Application::INVOKE);
    platform::Application::shared().dispatchEvent(invoke);
    EXPECT_FALSE(platform::Application::shared().hasEventListener(platform::Application::INVOKE));
    EXPECT_FALSE(rt->stage().hasEventListener(platform::Event::ENTER_FRAME));
    EXPECT_FALSE(rt->stage().hasEventListener(platform::Event::DEACTIVATE));
    steps(40 * 60 + 30);  // past the end of the music track, whose listener was the root's
}

}  // namespace shell::testing
