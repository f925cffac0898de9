/*
 * Gathers sounds from JSON files into two maps, clip name to recipe id and id to recipe, and
 * passes clip lengths to the audio bank. load hands each parsed file to add; installSounds runs
 * load, then fills the bank. Problems are collected as messages, and an entry that does not parse
 * is skipped while the others are kept. Nothing is cleared between files or loads, so a later
 * definition of a name replaces the earlier one.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/DataFile.h"
#include "engine/core/World.h"

#include <algorithm>

namespace st {

void SoundLibrary::add(const Json& file, const std::string& source, std::vector<std::string>& errors) {
    if (!file.is_object()) {
        errors.push_back(source + ": expected an object with \"clips\" and \"recipes\"");
        return;
    }
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != "clips" && it.key() != "recipes" && it.key() != "comment")
            errors.push_back(source + ": unknown key '" + it.key() + "'");
    if (auto recipes = file.find("recipes"); recipes != file.end()) {
        if (!recipes->is_object()) {
            errors.push_back(source + ": \"recipes\" must be an object of named recipes");
        } else {
            for (auto it = recipes->begin(); it != recipes->end(); ++it) {
                // A fresh recipe for each entry: parseRecipe can fail with its output half filled,
                // so the result is stored only on success.
                SoundRecipe r;
                std::string error;
                if (parseRecipe(it.value(), r, error)) recipes_[it.key()] = std::move(r);
                else errors.push_back(source + ": recipe '" + it.key() + "': " + error);
            }
        }
    }
    if (auto clips = file.find("clips"); clips != file.end()) {
        if (!clips->is_object()) {
            errors.push_back(source + ": \"clips\" must be an object of clip names");
            return;
        }
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            const Json& v = it.value();
            if (v.is_string()) {
                // The id is not looked up here, as its recipe may come from a later file; load
                // checks it at the end.
                clips_[it.key()] = v.get<std::string>();
                continue;
            }
            SoundRecipe r;
            std::string error;
            if (!parseRecipe(v, r, error)) {
                errors.push_back(source + ": clip '" + it.key() + "': " + error);
                continue;
            }
            // An inline recipe gets an id of its own: the one for Shoot is stored under
            // clip:Shoot, so later lookups need not tell the two forms apart.
            const std::string id = "clip:" + it.key();
            recipes_[id] = std::move(r);
            clips_[it.key()] = id;
        }
    }
}

std::vector<std::string> SoundLibrary::load(const std::filesystem::path& dir) {
    std::vector<std::string> errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return errors;  // no sounds: every cue blips
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no specified order; sorting settles which file wins when two define
    // the same name.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const std::string name = f.filename().string();
        FileText text = readRegularFile(f.string());
        if (!text.text) {
            errors.push_back(name + ": cannot read the file: " + text.error);
            continue;
        }
        JsonParseResult j = parseJsonText(*text.text);
        // Repeated keys are reported, yet the file is still used if it parsed.
        for (const std::string& key : j.duplicateKeys)
            errors.push_back(name + " " + key + ": the key is given more than once");
        if (!j.value) {
            errors.push_back(name + ": not valid JSON at line " + std::to_string(j.line) + ", column " +
                             std::to_string(j.column) + ": " + j.error);
            continue;
        }
        add(*j.value, name, errors);
    }
    for (const auto& [clip, id] : clips_)
        if (!recipe(id)) errors.push_back("clip '" + clip + "' names no recipe '" + id + "'");
    return errors;
}

const SoundRecipe* SoundLibrary::recipe(const std::string& id) const {
    auto it = recipes_.find(id);
    return it == recipes_.end() ? nullptr : &it->second;
}

// An unknown clip and a clip whose recipe id is missing both end at the default, so the caller
// gets a recipe either way.
SoundRecipe SoundLibrary::recipeForClip(const std::string& clip) const {
    auto it = clips_.find(clip);
    if (it != clips_.end())
        if (const SoundRecipe* r = recipe(it->second)) return *r;
    return defaultRecipeFor(clip);
}

std::vector<std::string> installSounds(World& world, const std::filesystem::path& dir) {
    SoundLibrary* lib = world.system<SoundLibrary>();
    if (!lib) lib = &world.addSystem(std::make_unique<SoundLibrary>());
    std::vector<std::string> errors = lib->load(dir);
    // The AudioSystem must be in the world by now, or the library is filled and the bank is not. A
    // clip whose recipe is missing stays out of the bank, which then answers with its unknown-clip
    // length.
    if (auto* audio = world.system<AudioSystem>())
        for (const auto& [clip, id] : lib->clips())
            if (const SoundRecipe* r = lib->recipe(id)) audio->bank().add(ClipInfo{clip, std::max(r->duration(), 0.01f), id});
    return errors;
}

}  // namespace st
