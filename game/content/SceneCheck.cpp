// The content check's driver: the project, each scene of the build list, each shared template on
// its own, the loader's findings and the game's rules, every problem once.
#include "game/content/SceneCheck.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/host/Host.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameTypes.h"
#include "game/content/CheckContext.h"
#include "game/monetisation/AdsNetwork.h"
#include "game/shared/Names.h"

#include <fstream>
#include <ostream>
#include <set>

namespace st::game {

// The space goes in only when both file and place are present. The result is also the key by which
// findContentProblems drops repeats, so a change of wording here changes what counts as the same
// problem.
std::string ContentProblem::text() const {
    std::string t = file;
    if (!where.empty()) {
        if (!t.empty()) t += ' ';
        t += where;
    }
    t += ": ";
    t += message;
    return t;
}

namespace {

// Returns the path as given when no relative one can be formed or when it would climb out of dir.
// With dir "content", "content/scenes/A.json" becomes "scenes/A.json", while "other/B.json" would
// need "../other/B.json" and so stays unchanged.
std::string relativeTo(const std::filesystem::path& dir, const std::string& file) {
    std::error_code ec;
    const auto rel = std::filesystem::relative(file, dir, ec);
    return ec || rel.empty() || rel.native().rfind("..", 0) == 0 ? file : rel.generic_string();
}

// A problem inside a template shows once, not once per copy of it.
void addDiagnostics(const Diagnostics& d, const std::filesystem::path& dir, std::vector<ContentProblem>& out,
                    std::set<std::string>& seen) {
    for (const Diagnostic& x : d.list()) {
        // The key leaves out objectPath, because that is where copies of a template differ; the
        // first copy met supplies the object path shown. The caller passes one set for the
        // project, scenes and templates, so repeats are dropped across all of them.
        if (!seen.insert(x.file + " " + x.jsonPath + " " + x.message).second) continue;
        std::string where = x.jsonPath;
        if (!x.objectPath.empty()) {
            if (!where.empty()) where += ' ';
            where += "(object '";
            where += x.objectPath;
            where += "')";
        }
        out.push_back(ContentProblem{relativeTo(dir, x.file), where, (x.isError() ? "error: " : "warning: ") + x.message});
    }
}

// The clip names of the content's sounds files; their problems are the check's too.
std::set<std::string> clipNames(const std::filesystem::path& dir, bool& found, std::vector<ContentProblem>& out) {
    std::set<std::string> names;
    std::error_code ec;
    // With the error_code overload a missing folder gives false instead of an exception.
    found = std::filesystem::is_directory(dir / "sounds", ec);
    if (!found) return names;
    SoundLibrary sounds;
    for (const std::string& problem : sounds.load(dir / "sounds"))
        out.push_back(ContentProblem{"sounds", "", "error: " + problem});
    for (const auto& [clip, id] : sounds.clips()) names.insert(clip);
    return names;
}

// Reads cx.file and cx.placed as they stand, so the caller must set both before each tree.
void checkTree(const std::vector<const GameObject*>& roots, const check::Context& cx) {
    for (const GameObject* r : roots)
        check::forEachObject(*r, [&](const GameObject& o) {
            check::checkBehaviourLinks(o, cx);
            check::checkAnimators(o, cx);
            check::checkUiBindings(o, cx);
        });
}

}  // namespace

std::vector<ContentProblem> findContentProblems(const std::filesystem::path& contentDir, const MoreTypes& moreTypes) {
    std::vector<ContentProblem> out;
    const std::filesystem::path projectFile = contentDir / "project.json";
    Project project = loadProject(projectFile.string());
    std::set<std::string> seenLoader;
    addDiagnostics(project.diagnostics, contentDir, out, seenLoader);
    // Without a usable project there are no scenes, layers or templates to go on with, so the
    // loader's findings are the whole result.
    if (!project.ok()) return out;
    // An empty build list does not end the run: the shared templates are still checked.
    if (project.scenes.empty())
        out.push_back(ContentProblem{relativeTo(contentDir, projectFile.string()), "/scenes",
                                     "error: the build list is empty: there is no scene to start"});

    // The engine's types and the game's, as the program registers them.
    HostOptions options;
    options.contentDir = contentDir;
    options.registerTypes = [&moreTypes](TypeRegistry& t) {
        registerGameTypes(t);
        if (moreTypes) moreTypes(t);
    };
    // Used here for its type registry. types, inputs and cx all refer into this host or other
    // locals, so none of them may outlive this call.
    Host host(options);
    const TypeRegistry& types = host.world().types();
    SceneLoadInputs inputs{types, project.layers, project.templates};

    bool haveSounds = false;
    const std::set<std::string> clips = clipNames(contentDir, haveSounds, out);
    std::vector<std::string> sceneNames;
    for (const BuildEntry& e : project.scenes) sceneNames.push_back(e.name);
    check::Controllers controllers{contentDir, {}, {}, {}};
    check::Context cx;
    cx.types = &types;
    cx.layers = &project.layers;
    // Null means there is no sounds folder, which differs from an empty set: a folder that yielded
    // no clips.
    cx.clips = haveSounds ? &clips : nullptr;
    cx.sceneNames = &sceneNames;
    cx.controllers = &controllers;
    cx.out = &out;

    for (const BuildEntry& e : project.scenes) {
        auto scene = prepareScene(e.file, inputs, e.name);
        addDiagnostics(scene->diagnostics, contentDir, out, seenLoader);
        // A scene that failed to load gives only its loader findings, and the run goes on with the
        // next. If it is the first scene, the advertising test below is skipped too.
        if (!scene->ok()) continue;
        cx.file = relativeTo(contentDir, e.file);
        cx.placed = true;
        // Borrowed pointers: the scene owns the objects and goes at the end of this pass.
        std::vector<const GameObject*> roots;
        for (const auto& r : scene->roots) roots.push_back(r.get());
        checkTree(roots, cx);
        check::checkSceneRole(e.name, roots, cx);
        // Compares addresses, so only the first entry of the build list matches, even if another
        // entry has the same name.
        if (&e == &project.scenes.front()) {
            bool front = false;
            for (const GameObject* p : scene->persistent) front = front || p->getComponent<AdsNetwork>();
            if (!front) cx.problem(e.name, "the first scene needs the advertising front (a persistent AdsNetwork)");
        }
    }

    // Each shared template placed alone: what it holds itself must be whole.
    for (const std::string& name : project.templates->names()) {
        const TemplateSource* src = project.templates->find(name);
        // A scene document with one object that does nothing but instance the template: for a
        // template "Tree" it reads {"objects": [{"instance": "Tree"}]}.
        const Json doc = {{"objects", Json::array({Json{{"instance", name}}})}};
        // When find gives no source, the template's name stands in for its file here and in
        // cx.file.
        auto scene = prepareSceneDocument(doc, src ? src->file : name, inputs, "template " + name);
        addDiagnostics(scene->diagnostics, contentDir, out, seenLoader);
        if (!scene->ok()) continue;
        cx.file = relativeTo(contentDir, src ? src->file : name) + " (template " + name + ")";
        cx.placed = false;
        std::vector<const GameObject*> roots;
        for (const auto& r : scene->roots) roots.push_back(r.get());
        checkTree(roots, cx);
    }

    // One finding once, however many copies of a template showed it.
    std::vector<ContentProblem> unique;
    // Whole texts are compared, so the same message under two files remains two problems. The text
    // is taken before p is moved from, and the order of first appearance is kept.
    std::set<std::string> seen;
    for (ContentProblem& p : out)
        if (seen.insert(p.text()).second) unique.push_back(std::move(p));
    return unique;
}

int checkScenes(const std::filesystem::path& contentDir, std::ostream& report, const MoreTypes& moreTypes) {
    const std::vector<ContentProblem> problems = findContentProblems(contentDir, moreTypes);
    for (const ContentProblem& p : problems) report << p.text() << "\n";
    // The summary is written even when nothing was found: counts of 0 and 2 read "problems", a
    // count of 1 "problem".
    report << "check-scenes: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in "
           << contentDir.generic_string() << "\n";
    return static_cast<int>(problems.size());
}

}  // namespace st::game
