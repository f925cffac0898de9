// What a scene or project load found wrong: each finding names the file, the JSON path of the
// value and the object it belongs to. Errors refuse the load; warnings only report.
#pragma once

#include <string>
#include <vector>

namespace st {

struct Diagnostic {
    enum class Severity { Warning, Error };
    Severity severity = Severity::Error;
    std::string file;        // the file the value was written in
    std::string jsonPath;    // "/objects/3/components/BoxCollider/size"; for malformed JSON "line:column"
    std::string objectPath;  // "Canvas/Panel/Resume"; empty when the finding is not about an object
    std::string message;

    bool isError() const { return severity == Severity::Error; }
    // "scenes/Level1.json /objects/3/components/BoxCollider/size (object 'Crate'): error: ..."
    std::string text() const;
};

class Diagnostics {
public:
    void error(std::string file, std::string jsonPath, std::string objectPath, std::string message);
    void warning(std::string file, std::string jsonPath, std::string objectPath, std::string message);
    void add(Diagnostic d);
    void append(const Diagnostics& other);

    bool hasErrors() const { return errors_ > 0; }
    size_t errorCount() const { return errors_; }
    const std::vector<Diagnostic>& list() const { return list_; }
    // Every finding's text, one per line.
    std::string text() const;

private:
    std::vector<Diagnostic> list_;
    size_t errors_ = 0;
};

}  // namespace st
