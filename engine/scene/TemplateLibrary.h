// Templates shared by every scene of a project, read once from template files
// ({"templates": [{"name": "Soldier", ...object...}, ...]}). Read-only once loaded, so loads on
// worker threads share it.
#pragma once

#include "engine/core/Trace.h"
#include "engine/scene/Diagnostics.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace st {

// Where a template is defined: its object description, the file and the JSON path there.
struct TemplateSource {
    std::string name;
    const Json* definition = nullptr;
    std::string file;
    std::string jsonPath;  // "/templates/2"
};

class TemplateLibrary {
public:
    // Adds the templates of one file; problems (bad file, a name defined twice) go to diag.
    void addFile(const std::string& path, Diagnostics& diag);
    // Adds the templates of an already parsed document labelled `file`.
    void addDocument(Json document, const std::string& file, Diagnostics& diag);
    const TemplateSource* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::deque<Json> documents_;  // deque: definitions point into documents that never move
    std::map<std::string, TemplateSource> templates_;
};

// Collects the entries of a "templates" array in `document`, checking each has a name and that
// no name comes twice (also not in `taken`). Shared by template files and scene files.
void collectTemplates(const Json& document, const std::string& file, std::map<std::string, TemplateSource>& out,
                      Diagnostics& diag, const std::map<std::string, TemplateSource>* taken = nullptr);

}  // namespace st
