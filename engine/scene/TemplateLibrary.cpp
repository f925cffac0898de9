/*
 * Gathers named object templates from JSON documents and indexes them by name. The library keeps
 * each accepted document and stores only pointers into it, so a found template is usable as long
 * as the library lives. A faulty entry is reported and skipped while the rest of its array is
 * still collected.
 */
#include "engine/scene/TemplateLibrary.h"

#include "engine/scene/JsonFile.h"

namespace st {

void collectTemplates(const Json& document, const std::string& file, std::map<std::string, TemplateSource>& out,
                      Diagnostics& diag, const std::map<std::string, TemplateSource>* taken) {
    auto it = document.find("templates");
    if (it == document.end()) return;
    if (!it->is_array()) {
        diag.error(file, "/templates", "", "\"templates\" must be an array of objects");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& def = (*it)[i];
        const std::string path = jsonPathJoin("/templates", i);
        if (!def.is_object() || !def.contains("name") || !def["name"].is_string()) {
            diag.error(file, path, "", "a template needs a \"name\" string");
            continue;
        }
        const std::string name = def["name"].get<std::string>();
        const TemplateSource* earlier = nullptr;
        if (auto e = out.find(name); e != out.end()) earlier = &e->second;
        if (taken)
            if (auto e = taken->find(name); e != taken->end()) earlier = &e->second;
        if (earlier) {
            // The first definition stays in force; the message says where it is.
            diag.error(file, path, "",
                       "duplicate template '" + name + "': already defined in " + earlier->file + " " + earlier->jsonPath);
            continue;
        }
        // Points into `document`, which must therefore outlive `out` and stay unchanged.
        out[name] = TemplateSource{name, &def, file, path};
    }
}

void TemplateLibrary::addDocument(Json document, const std::string& file, Diagnostics& diag) {
    if (!document.is_object()) {
        diag.error(file, "", "", "a template file must hold an object with a \"templates\" array");
        return;
    }
    // An unknown key is reported as an error, yet the file's templates are still added.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "templates")
            diag.error(file, jsonPathJoin("", it.key()), "", "unknown key '" + it.key() + "' in a template file");
    documents_.push_back(std::move(document));
    std::map<std::string, TemplateSource> added;
    // Collected from the stored document, not the parameter, whose content has been moved away.
    // Names already in templates_ are refused here, so the merge below leaves nothing behind in
    // `added`.
    collectTemplates(documents_.back(), file, added, diag, &templates_);
    templates_.merge(added);
}

void TemplateLibrary::addFile(const std::string& path, Diagnostics& diag) {
    std::optional<Json> doc = readJsonFile(path, diag);
    if (doc) addDocument(std::move(*doc), path, diag);
}

// The pointer stays valid when more files are added, as map nodes do not move.
const TemplateSource* TemplateLibrary::find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : templates_) out.push_back(n);
    return out;
}

}  // namespace st
