// Every client test runs against a private X server (Xvfb) with Mesa's software renderer, started
// once per test program and stopped at its end, so that no test depends on a desktop.
#include "engine/client/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class VirtualDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        display_ = st::PrivateDisplay::start(1280, 720, error);
        ASSERT_TRUE(display_) << error;
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override { display_.reset(); }

private:
    std::unique_ptr<st::PrivateDisplay> display_;
};

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new VirtualDisplay);

}  // namespace
