// A private X server (Xvfb) for drawing without a desktop: tests, benchmarks and continuous
// integration start one, and DISPLAY points at it (with Mesa's software renderer) until it is
// stopped.
#pragma once

#include <memory>
#include <string>

namespace st {

class PrivateDisplay {
public:
    // Starts Xvfb on a free display number with a screen of that size; null with the reason
    // when it cannot (Xvfb missing, or the server does not come up).
    static std::unique_ptr<PrivateDisplay> start(int width, int height, std::string& error);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    PrivateDisplay() = default;
    int pid_ = 0;
    std::string name_;
};

}  // namespace st
