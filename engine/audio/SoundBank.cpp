/*
 * Maps clip names to lengths and recipe ids; a missing name is a normal case that yields the
 * fallback length.
 */
#include "engine/audio/SoundBank.h"

namespace st {

// The key is a copy, so the stored ClipInfo keeps its name. Adding a name again replaces the
// earlier entry.
void SoundBank::add(ClipInfo clip) {
    std::string name = clip.name;
    clips_[std::move(name)] = std::move(clip);
}

const ClipInfo* SoundBank::find(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : &it->second;
}

float SoundBank::lengthOf(std::string_view name) const {
    const ClipInfo* c = find(name);
    return c ? c->length : kUnknownClipLength;
}

void SoundBank::addFromJson(const Json& clips, std::vector<std::string>& errors) {
    if (!clips.is_object()) {
        errors.push_back("sound bank: expected an object of clips, got " + std::string(clips.type_name()));
        return;
    }
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        const Json& v = it.value();
        // The tests run left to right, so length is read only from an object that holds it as a
        // number. {"Click": 0.2} fails at the first test, a length of 0 at the last.
        const bool lengthOk = v.is_object() && v.contains("length") && v["length"].is_number() &&
                              v["length"].get<double>() > 0.0;
        const bool recipeOk = !v.is_object() || !v.contains("recipe") || v["recipe"].is_string();
        if (!lengthOk || !recipeOk) {
            errors.push_back("sound bank: clip '" + it.key() +
                             "' needs a positive \"length\" and an optional string \"recipe\"");
            continue;
        }
        add(ClipInfo{it.key(), v["length"].get<float>(), v.value("recipe", std::string())});
    }
}

}  // namespace st
