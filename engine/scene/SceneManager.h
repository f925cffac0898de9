// Loads scenes by name from the build list, synchronously or in the background, and keeps the
// running scene's templates alive. Behaviours reach it as world.system<SceneManager>().
//   - loadScene(name): the scene is read and built at once; it takes over as soon as the running
//     handler returns (the old scene gets no further calls, the new one starts on the next
//     frame). The last request wins.
//   - loadSceneAsync(name): built on a worker thread; takes over on the main loop, at the end of
//     the first frame in which it is ready and allowed.
// An unknown name is refused with an error in the log; a name is never taken for a file path.
#pragma once

#include "engine/core/System.h"
#include "engine/scene/PreparedScene.h"
#include "engine/scene/Project.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneLoader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace st {

class World;

class SceneManager : public System {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // Reads the project file: the world's layer names and collision matrix, the build list and
    // the shared templates. On errors (logged) nothing changes and it returns false.
    bool useProject(const std::string& projectFile);
    void useProject(const Project& project);
    // Adds (or re-points) one build-list entry.
    void addScene(std::string name, std::string file);
    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    void setTemplates(std::shared_ptr<const TemplateLibrary> templates) { templates_ = std::move(templates); }

    // False (with an error in the log) when the name is unknown or the scene's files have
    // errors; then nothing happens and the current scene runs on.
    bool loadScene(std::string_view name);
    // nullptr (with an error in the log) when the name is unknown.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);

    const std::string& activeSceneName() const { return activeName_; }
    // The running scene as loaded (its templates, the load's diagnostics); null before any.
    const PreparedScene* activeScene() const { return active_.get(); }
    // A template of the running scene by name, or nullptr.
    GameObject* templateRoot(const std::string& name) const;

    // Headless runs: a background load is finished at the end of the frame that asked for it
    // (its progress reads 0.9 from the next frame on) and takes over at the end of the frame its
    // activation is allowed in, so neither depends on the worker's speed.
    bool headlessDeterministic = false;

    void endFrame(World& world) override;

private:
    const BuildEntry* entry(std::string_view name, const char* what);
    void report(const PreparedScene& scene);
    void requestActivation(std::shared_ptr<PreparedScene> scene, std::shared_ptr<SceneLoadOperation> op,
                           uint64_t seq);
    void activate(const std::shared_ptr<PreparedScene>& scene, uint64_t seq);

    World& world_;
    std::vector<BuildEntry> buildList_;
    std::shared_ptr<const TemplateLibrary> templates_;
    std::shared_ptr<SceneFileCache> files_ = std::make_shared<SceneFileCache>();  // shared with workers
    std::shared_ptr<PreparedScene> active_;
    std::string activeName_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;  // background loads not yet taking over
    std::shared_ptr<SceneLoadOperation> activating_;            // asked to take over, not yet done
    uint64_t nextSeq_ = 1;
};

}  // namespace st
