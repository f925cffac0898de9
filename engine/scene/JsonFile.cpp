/*
 * Turns file text into a parsed value, reporting failures through Diagnostics and an empty
 * optional. readJsonFile gets the text from readTextFile and passes it to parseJson, so a file
 * that cannot be read ends there with one error and no parsing.
 */
#include "engine/scene/JsonFile.h"

namespace st {

std::optional<Json> parseJson(std::string_view text, const std::string& file, Diagnostics& diag) {
    JsonParseResult r = parseJsonText(text);
    // Repeated keys are reported even when the text then turns out to be malformed.
    for (const std::string& key : r.duplicateKeys)
        diag.warning(file, key, "", "the key is given more than once; the last value is used");
    if (r.value) return std::move(r.value);
    if (r.line == 0) {
        diag.error(file, "", "", "malformed JSON: " + r.error);
    } else {
        const std::string at = std::to_string(r.line) + ":" + std::to_string(r.column);
        diag.error(file, at, "",
                   "malformed JSON at line " + std::to_string(r.line) + ", column " + std::to_string(r.column) +
                       ": " + r.error);
    }
    return std::nullopt;
}

std::optional<std::string> readTextFile(const std::string& path, std::string* error) {
    FileText f = readRegularFile(path);
    // Written on success too, so the caller's string is overwritten either way.
    if (error) *error = f.error;
    return std::move(f.text);
}

std::optional<Json> readJsonFile(const std::string& path, Diagnostics& diag) {
    std::string why;
    std::optional<std::string> text = readTextFile(path, &why);
    if (!text) {
        diag.error(path, "", "", "cannot read the file: " + why);
        return std::nullopt;
    }
    return parseJson(*text, path, diag);
}

}  // namespace st
