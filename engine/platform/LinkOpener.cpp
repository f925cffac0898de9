/*
 * Checks a link and, outside headless runs, hands web links to xdg-open in a separate process.
 * open runs checkLink first, so the spawn step only meets links that passed; store links pass too
 * but are not started. Started processes are remembered in children_ and collected without
 * blocking before each new start, at the end of frames and on destruction.
 */
#include "engine/platform/LinkOpener.h"

#include "engine/core/World.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace st {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A link as it may appear in a log line: printable ASCII only, and not too long.
std::string printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u >= 0x7f) ? '?' : c;
    }
    if (url.size() > 200) out += "...";
    return out;
}

LinkCheck refuse(std::string reason) { return LinkCheck{LinkKind::Refused, std::move(reason)}; }

}  // namespace

LinkCheck checkLink(std::string_view url) {
    if (url.empty()) return refuse("empty link");
    if (url.size() > LinkOpener::kMaxUrlLength) return refuse("link too long");
    for (char c : url) {
        // Made unsigned first: as a signed char, a byte from 0x80 up would be negative and count
        // as a control character.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return refuse("control character in link");
        if (u == ' ') return refuse("space in link");
        if (u >= 0x80) return refuse("non-ASCII character in link");
        // Harmless without a shell, but no link of the game holds them.
        if (c == '"' || c == '\'' || c == '`' || c == '|' || c == '&' || c == '$')
            return refuse(std::string("character '") + c + "' in link");
    }
    // scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
    size_t colon = 0;
    if (!isAlpha(url[0])) return refuse("no scheme");
    // Stops at the first character that cannot be in a scheme. For "https:" colon ends at 5; for
    // "abc" it ends at the size, which the next test must catch before it reads url[colon].
    while (colon < url.size() && (isAlpha(url[colon]) || isDigit(url[colon]) || url[colon] == '+' ||
                                  url[colon] == '-' || url[colon] == '.'))
        ++colon;
    if (colon >= url.size() || url[colon] != ':') return refuse("no scheme");
    // Case is ignored in a scheme, so "HTTPS" is taken as a web link.
    const std::string scheme = lower(url.substr(0, colon));
    LinkKind kind;
    if (scheme == "http" || scheme == "https")
        kind = LinkKind::Web;
    else if (scheme == "market")
        kind = LinkKind::Market;
    else
        return refuse("scheme not allowed: " + scheme);
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return refuse("no // after the scheme");
    rest.remove_prefix(2);
    // A web link names a host; a store link names a page ("details?id=...").
    if (rest.empty() || rest[0] == '/' || (kind == LinkKind::Web && (rest[0] == '?' || rest[0] == '#')))
        return refuse(kind == LinkKind::Web ? "no host" : "no page");
    // A program handed the link would take a leading '-' for an option.
    if (rest[0] == '-') return refuse(kind == LinkKind::Web ? "host starts with '-'" : "page starts with '-'");
    return LinkCheck{kind, {}};
}

int LinkOpener::spawnProcess(const std::vector<std::string>& argv, pid_t& pid) {
    if (argv.empty()) return EINVAL;
    std::vector<char*> args;
    // The pointers reach into argv's own strings, which outlive the call; the list must end in a
    // null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The error comes back as the return value, not in errno, which lets open pass it to strerror.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

LinkOpener::LinkOpener(World& world, bool headless, Spawn spawn)
    : world_(world), headless_(headless), spawn_(spawn ? std::move(spawn) : Spawn(&LinkOpener::spawnProcess)) {}

// Does not wait: an opener still running carries on.
LinkOpener::~LinkOpener() { reap(); }

bool LinkOpener::open(const std::string& url) {
    const LinkCheck check = checkLink(url);
    if (check.kind == LinkKind::Refused) {
        world_.log().debugError("link refused (" + check.reason + "): " + printable(url));
        return false;
    }
    // Stays false for a headless run, a store link or a failed start; in those cases the link is
    // still traced below.
    bool opened = false;
    if (!headless_) {
        if (check.kind == LinkKind::Market) {
            world_.log().debugLog("no opener for store links on this system: " + url);
        } else {
            reap();
            pid_t pid = 0;
            const int rc = spawn_({"xdg-open", url}, pid);
            // Zero means the process started, not that a page was shown.
            if (rc == 0) {
                opened = true;
                // A spawn function that leaves pid at 0 must not be recorded: waitpid on 0 would
                // collect other children in the process group.
                if (pid > 0) children_.push_back(pid);
            } else {
                world_.log().debugError(std::string("could not start xdg-open: ") + std::strerror(rc));
            }
        }
    }
    world_.trace().emit("link-opened", Json{{"url", url}, {"opened", opened}});
    return opened;
}

void LinkOpener::endFrame(World&) {
    if (!children_.empty()) reap();
}

void LinkOpener::reap() {
    // WNOHANG gives 0 while the child runs, so it is kept; its pid once it has ended, or -1 on
    // error, drops it. Without the wait a finished child would stay a zombie.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;  // finished, or not ours to wait for
    });
}

bool openLink(World& world, const std::string& url) {
    auto* opener = world.system<LinkOpener>();
    return opener ? opener->open(url) : false;
}

}  // namespace st
