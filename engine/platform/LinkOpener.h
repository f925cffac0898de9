// Opens web and store links for the game. A link is checked (scheme http, https or market; no
// control characters, spaces or non-ASCII bytes; at most kMaxUrlLength) and handed as one
// argument to xdg-open, started directly with posix_spawnp: never through a shell.
// Headless runs only trace the link. Every link ends in the trace as "link-opened".
#pragma once

#include "engine/core/System.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace st {

class World;

enum class LinkKind {
    Web,     // http, https: the desktop's opener takes them
    Market,  // an app store page: a desktop has no opener for it
    Refused,
};

struct LinkCheck {
    LinkKind kind = LinkKind::Refused;
    std::string reason;  // why a link is refused
};

LinkCheck checkLink(std::string_view url);

class LinkOpener : public System {
public:
    static constexpr size_t kMaxUrlLength = 2048;
    // Starts argv[0], looked up on PATH, with the given arguments. Returns 0 and sets pid, or
    // returns an errno value.
    using Spawn = std::function<int(const std::vector<std::string>& argv, pid_t& pid)>;
    // posix_spawnp with standard input from /dev/null.
    static int spawnProcess(const std::vector<std::string>& argv, pid_t& pid);

    // headless: links are traced, never opened.
    LinkOpener(World& world, bool headless, Spawn spawn = {});
    ~LinkOpener() override;

    // True when the link was handed to the system's opener.
    bool open(const std::string& url);
    // Reaps openers that have finished.
    void endFrame(World&) override;

private:
    void reap();

    World& world_;
    bool headless_;
    Spawn spawn_;
    std::vector<pid_t> children_;
};

// The world's link opener; false (and nothing happens) when the platform is not installed.
bool openLink(World& world, const std::string& url);

}  // namespace st
