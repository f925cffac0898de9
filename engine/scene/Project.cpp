/*
 * Fills a Project from its JSON document and collects problems instead of stopping at the first.
 * loadProject applies the layer names, then hands each other key to the reader for it; a reader
 * checks the shape of its value, reports a bad entry under its JSON path and goes on with the
 * next. The readers write into the one Project passed by reference, so a result with errors can
 * still be partly filled.
 */
#include "engine/scene/Project.h"

#include "engine/scene/JsonFile.h"

#include <algorithm>
#include <filesystem>

namespace st {

namespace fs = std::filesystem;

// The pointer points into the scenes vector, so adding an entry afterwards may invalidate it.
// readScenes uses this lookup to spot repeated names.
const BuildEntry* Project::scene(std::string_view name) const {
    for (const auto& e : scenes)
        if (e.name == name) return &e;
    return nullptr;
}

namespace {

void readLayers(const Json& v, Project& p) {
    if (!v.is_object()) {
        p.diagnostics.error(p.file, "/layers", "", "\"layers\" must map layer names to numbers 0..31");
        return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        const Json& n = it.value();
        // The range is checked as long long before the value is narrowed to int: 4294967304 is
        // refused here, where a direct conversion to a 32-bit int could give 8.
        if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() >= LayerTable::kCount) {
            p.diagnostics.error(p.file, jsonPathJoin("/layers", it.key()), "",
                                "layer '" + it.key() + "' needs a number 0..31, got " + n.dump());
            continue;
        }
        p.layers.setName(n.get<int>(), it.key());
    }
}

void readNoCollision(const Json& v, Project& p) {
    if (!v.is_array()) {
        p.diagnostics.error(p.file, "/noCollision", "", "\"noCollision\" must be an array of [layer, layer] pairs");
        return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& pair = v[i];
        const std::string path = jsonPathJoin("/noCollision", i);
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            p.diagnostics.error(p.file, path, "", "expected a pair of layer names, got " + pair.dump());
            continue;
        }
        // Both names are looked up before either is judged, so a first pair with two unknown names
        // gives two findings, at /noCollision/0/0 and /noCollision/0/1.
        const int a = p.layers.layer(pair[0].get<std::string>());
        const int b = p.layers.layer(pair[1].get<std::string>());
        for (int k = 0; k < 2; ++k)
            if ((k == 0 ? a : b) < 0)
                p.diagnostics.error(p.file, jsonPathJoin(path, static_cast<size_t>(k)), "",
                                    "unknown layer name '" + pair[static_cast<size_t>(k)].get<std::string>() + "'");
        // One unknown name leaves the matrix untouched, because a negative number is not a layer.
        if (a >= 0 && b >= 0) p.layers.setCollides(a, b, false);
    }
}

void readTemplates(const Json& v, const fs::path& base, Project& p) {
    if (!v.is_array()) {
        p.diagnostics.error(p.file, "/templates", "", "\"templates\" must list template files or folders");
        return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string path = jsonPathJoin("/templates", i);
        if (!v[i].is_string()) {
            p.diagnostics.error(p.file, path, "", "expected a file or folder name");
            continue;
        }
        // Joining with / keeps an absolute entry as it is; a relative one is taken from the
        // project file's folder.
        const fs::path where = base / v[i].get<std::string>();
        // With an error code the checks below return false for a missing path instead of throwing,
        // so it ends in the error branch.
        std::error_code ec;
        if (fs::is_directory(where, ec)) {
            // Every .json file of the folder, in name order, so the result never depends on the
            // order the file system lists them in.
            std::vector<fs::path> files;
            // Looks at the folder's direct entries; subfolders are not entered.
            for (const auto& e : fs::directory_iterator(where, ec))
                if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) p.templates->addFile(f.string(), p.diagnostics);
        } else if (fs::is_regular_file(where, ec)) {
            p.templates->addFile(where.string(), p.diagnostics);
        } else {
            p.diagnostics.error(p.file, path, "", "no template file or folder '" + where.string() + "'");
        }
    }
}

void readScenes(const Json& v, const fs::path& base, Project& p) {
    if (!v.is_array()) {
        p.diagnostics.error(p.file, "/scenes", "", "\"scenes\" must be the build list: an array of scene files");
        return;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string path = jsonPathJoin("/scenes", i);
        BuildEntry e;
        if (v[i].is_string()) {
            e.file = v[i].get<std::string>();
            // "scenes/Level1.json" gets the name "Level1".
            e.name = fs::path(e.file).stem().string();
        } else if (v[i].is_object() && v[i].contains("file") && v[i]["file"].is_string() &&
                   (!v[i].contains("name") || v[i]["name"].is_string())) {
            e.file = v[i]["file"].get<std::string>();
            e.name = v[i].contains("name") ? v[i]["name"].get<std::string>() : fs::path(e.file).stem().string();
        } else {
            p.diagnostics.error(p.file, path, "", "expected a scene file or {\"name\": ..., \"file\": ...}");
            continue;
        }
        // A textual clean-up that does not look at the disk: "content" and "./scenes/Level1.json"
        // give "content/scenes/Level1.json". Whether the file exists is not checked here.
        e.file = (base / e.file).lexically_normal().string();
        // The first entry keeps the name. The check is on names, so one file may be listed under
        // two different names.
        if (p.scene(e.name)) {
            p.diagnostics.error(p.file, path, "", "scene '" + e.name + "' is in the build list twice");
            continue;
        }
        p.scenes.push_back(std::move(e));
    }
}

}  // namespace

Project loadProject(const std::string& path) {
    Project p;
    p.file = path;
    std::optional<Json> doc = readJsonFile(path, p.diagnostics);
    // The reason is already in p.diagnostics, so ok() is false for this early result.
    if (!doc) return p;
    if (!doc->is_object()) {
        p.diagnostics.error(path, "", "", "a project file must hold an object");
        return p;
    }
    // "content/project.json" gives "content", the folder that template and scene entries are
    // relative to.
    const fs::path base = fs::path(path).parent_path();
    // Layer names first: the collision pairs name them.
    if (auto it = doc->find("layers"); it != doc->end()) readLayers(*it, p);
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string& key = it.key();
        if (key == "layers") continue;
        if (key == "noCollision")
            readNoCollision(it.value(), p);
        else if (key == "templates")
            readTemplates(it.value(), base, p);
        else if (key == "scenes")
            readScenes(it.value(), base, p);
        else
            p.diagnostics.error(path, jsonPathJoin("", key), "", "unknown key '" + key + "' in the project file");
    }
    return p;
}

}  // namespace st
