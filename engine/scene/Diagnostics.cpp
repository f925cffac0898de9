/*
 * Collects errors and warnings in the order they are reported, keeps a running count of the
 * errors, and formats them as text, one line for each entry.
 */
#include "engine/scene/Diagnostics.h"

namespace st {

std::string Diagnostic::text() const {
    std::string t = file;
    // Empty parts drop out with their separators. A full entry reads: a.json /x (object 'Car'):
    // error: message.
    if (!jsonPath.empty()) t += (t.empty() ? "" : " ") + jsonPath;
    if (!objectPath.empty()) t += " (object '" + objectPath + "')";
    t += isError() ? ": error: " : ": warning: ";
    t += message;
    return t;
}

void Diagnostics::error(std::string file, std::string jsonPath, std::string objectPath, std::string message) {
    list_.push_back({Diagnostic::Severity::Error, std::move(file), std::move(jsonPath), std::move(objectPath),
                     std::move(message)});
    ++errors_;
}

void Diagnostics::warning(std::string file, std::string jsonPath, std::string objectPath, std::string message) {
    list_.push_back({Diagnostic::Severity::Warning, std::move(file), std::move(jsonPath), std::move(objectPath),
                     std::move(message)});
}

void Diagnostics::add(Diagnostic d) {
    // The count must match the errors in the list, so each way of adding an entry has to update
    // it.
    if (d.isError()) ++errors_;
    list_.push_back(std::move(d));
}

void Diagnostics::append(const Diagnostics& other) {
    for (const auto& d : other.list_) list_.push_back(d);
    errors_ += other.errors_;
}

std::string Diagnostics::text() const {
    std::string t;
    for (const auto& d : list_) t += d.text() + "\n";
    return t;
}

}  // namespace st
