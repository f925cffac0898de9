// The game's sounds from content/sounds/*.json: named recipes and the clips that use them.
//     {"clips": {"ButtonClick": "click", "Shoot": {"layers": [...]}},
//      "recipes": {"click": {"layers": [...]}}}
// A clip names a recipe, or carries its own. Installing the library puts every clip into the
// audio system's bank with the length its recipe sounds for, in headless runs too, so that a
// cue lasts as long with a window as without.
#pragma once

#include "engine/audio/SoundRecipe.h"
#include "engine/core/System.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace st {

class World;

class SoundLibrary : public System {
public:
    // Reads one sounds file's JSON; problems go to `errors`, and the rest is still taken.
    void add(const Json& file, const std::string& source, std::vector<std::string>& errors);
    // Reads every *.json in `directory` (in name order); returns the problems found, also clips
    // that name no recipe. A missing directory has no sounds.
    std::vector<std::string> load(const std::filesystem::path& directory);
    const SoundRecipe* recipe(const std::string& id) const;
    // The recipe a clip sounds with: its own, else the name's default blip.
    SoundRecipe recipeForClip(const std::string& clip) const;
    const std::map<std::string, std::string>& clips() const { return clips_; }  // clip → recipe id
    const std::map<std::string, SoundRecipe>& recipes() const { return recipes_; }

private:
    std::map<std::string, SoundRecipe> recipes_;
    std::map<std::string, std::string> clips_;
};

// Reads every *.json in `directory` (in name order) into the world's sound library (added when
// missing) and its clips into the audio system's bank. Returns the problems found.
std::vector<std::string> installSounds(World& world, const std::filesystem::path& directory);

}  // namespace st
