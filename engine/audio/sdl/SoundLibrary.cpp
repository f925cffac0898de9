/*
 * Collects sound recipes and the clip names that refer to them from JSON files, and registers the
 * playable clips with the audio system. installSounds() feeds each file to add(), and checks clip
 * references only once all files are in, so a clip may name a recipe from a later file. Bad
 * entries become error strings and the rest still loads. MixerBackend::open() synthesises the
 * recipes it finds at that moment, so installation has to come first.
 */
#include "engine/audio/sdl/SoundLibrary.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>

namespace st {

void SoundLibrary::add(const Json& file, const std::string& source, std::vector<std::string>& errors) {
    if (!file.is_object()) {
        errors.push_back(source + ": expected an object with \"clips\" and \"recipes\"");
        return;
    }
    if (file.contains("recipes")) {
        for (auto it = file["recipes"].begin(); it != file["recipes"].end(); ++it) {
            SoundRecipe r;
            std::string error;
            // A recipe that fails to parse leaves an earlier one of the same name in place; a good
            // one replaces it.
            if (parseRecipe(it.value(), r, error)) recipes_[it.key()] = std::move(r);
            else errors.push_back(source + ": recipe '" + it.key() + "': " + error);
        }
    }
    if (file.contains("clips")) {
        for (auto it = file["clips"].begin(); it != file["clips"].end(); ++it) {
            const Json& v = it.value();
            // A string names a recipe; any other value is parsed as a recipe written in place.
            if (v.is_string()) {
                clips_[it.key()] = v.get<std::string>();
                continue;
            }
            SoundRecipe r;
            std::string error;
            if (!parseRecipe(v, r, error)) {
                errors.push_back(source + ": clip '" + it.key() + "': " + error);
                continue;
            }
            // The prefix keeps in-place recipes apart from named ones: clip "jump" is stored as
            // "clip:jump".
            const std::string id = "clip:" + it.key();
            recipes_[id] = std::move(r);
            clips_[it.key()] = id;
        }
    }
}

const SoundRecipe* SoundLibrary::recipe(const std::string& id) const {
    auto it = recipes_.find(id);
    return it == recipes_.end() ? nullptr : &it->second;
}

SoundRecipe SoundLibrary::recipeForClip(const std::string& clip) const {
    auto it = clips_.find(clip);
    // A clip that is unknown, or whose recipe is missing, falls through to the default sound.
    if (it != clips_.end())
        if (const SoundRecipe* r = recipe(it->second)) return *r;
    return defaultRecipeFor(clip);
}

std::vector<std::string> installSounds(World& world, const std::filesystem::path& dir) {
    std::vector<std::string> errors;
    SoundLibrary* lib = world.system<SoundLibrary>();
    if (!lib) lib = &world.addSystem(std::make_unique<SoundLibrary>());
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return errors;  // no sounds: every cue blips
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified, and later entries replace earlier ones; sorting makes b.json
    // win over a.json on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        // With exceptions off, bad JSON comes back as a discarded value, and so does a file that
        // could not be opened.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_discarded()) {
            errors.push_back(f.filename().string() + ": not valid JSON");
            continue;
        }
        lib->add(j, f.filename().string(), errors);
    }
    for (const auto& [clip, id] : lib->clips())
        if (!lib->recipe(id)) errors.push_back("clip '" + clip + "' names no recipe '" + id + "'");
    // Clips without a recipe were reported above and are not registered; very short recipes are
    // given a length of at least 0.01.
    if (auto* audio = world.system<AudioSystem>())
        for (const auto& [clip, id] : lib->clips())
            if (const SoundRecipe* r = lib->recipe(id)) audio->bank().add(ClipInfo{clip, std::max(r->duration(), 0.01f), id});
    return errors;
}

}  // namespace st
