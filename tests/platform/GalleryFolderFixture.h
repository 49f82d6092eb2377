#pragma once
// A gallery folder of the test's own (readable by other users too), the runtime, and taps on the
// picker's children as a player makes them.
#include "platform/Runtime.h"
#include "platform/display/Shapes.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/GalleryPicker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class GalleryFolderFixture : public ::testing::Test {
protected:
    explicit GalleryFolderFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        folder = fs::temp_directory_path() /
                 (prefix_ + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
        platform::CameraRoll::setFolder(folder);
        platform::CameraRoll::setDevice({});
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(folder, ec);
    }

    platform::SpritePtr picker() {
        return rt.stage().child<platform::Sprite>(platform::kGalleryPickerName);
    }
    // A frame, after the media work of earlier frames has finished (as the headless driver steps).
    void step() {
        platform::settleBackgroundWork();
        rt.step();
    }
    void tapChild(const std::string& name) {
        auto p = picker();
        ASSERT_TRUE(p);
        auto target = p->child<platform::Sprite>("card")->getChildByName(name);
        ASSERT_TRUE(target) << name;
        platform::Rectangle b = target->getBounds(&rt.stage());
        rt.touch(platform::TouchPhase::Begin, b.x + b.width / 2, b.y + b.height / 2);
        rt.touch(platform::TouchPhase::End, b.x + b.width / 2, b.y + b.height / 2);
        step();
    }

    std::filesystem::path folder;
    platform::Runtime rt;

private:
    std::string prefix_;
};
