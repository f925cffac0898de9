// The content check behind `stomptown --check-scenes`: loads every scene of the build list and
// every shared template the way the game loads them, and reports what the loader finds (unknown
// types and fields, values of the wrong kind, links to nothing) together with the game's own
// rules: the links each behaviour needs, the tags and names the game looks objects up by, the
// layers of detection volumes, UI bindings that reach no handler, clips that are not in the
// sound library, and animation controllers whose parameters, states, clip events or state
// behaviours do not fit the objects that run them.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace st {
class TypeRegistry;
}

namespace st::game {

// Registers component types beyond the engine's and the game's (the program's demo types).
using MoreTypes = std::function<void(TypeRegistry&)>;

struct ContentProblem {
    std::string file;     // relative to the content folder
    std::string where;    // object path, JSON path or controller place
    std::string message;
    // "scenes/Level1.json Enemies/Brawler1: EnemyScript.character is empty"
    std::string text() const;
};

// Every problem of the content folder (project.json with its scenes and templates), each once.
std::vector<ContentProblem> findContentProblems(const std::filesystem::path& contentDir, const MoreTypes& moreTypes = {});

// Writes one line per problem and a summary line to `report`; returns the number of problems.
int checkScenes(const std::filesystem::path& contentDir, std::ostream& report, const MoreTypes& moreTypes = {});

}  // namespace st::game
