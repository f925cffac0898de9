#include "engine/scene/JsonFile.h"

#include <fstream>
#include <sstream>

namespace st {

namespace {
// 1-based line and column of the byte at `offset` (0-based).
std::pair<size_t, size_t> lineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, offset - lineStart + 1};
}

// The library's message without its own "[json.exception...] parse error at ...:" prefix.
std::string parseErrorDetail(const std::string& what) {
    size_t at = what.find("column ");
    if (at != std::string::npos) at = what.find(": ", at);
    if (at == std::string::npos) at = what.find("] ");
    return at == std::string::npos ? what : what.substr(at + 2);
}
}  // namespace

std::optional<Json> parseJson(std::string_view text, const std::string& file, Diagnostics& diag) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and points at the character that could not be read.
        auto [line, column] = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        diag.error(file, std::to_string(line) + ":" + std::to_string(column), "",
                   "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                       parseErrorDetail(e.what()));
    } catch (const std::exception& e) {
        diag.error(file, "", "", std::string("malformed JSON: ") + e.what());
    }
    return std::nullopt;
}

std::optional<std::string> readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return std::move(ss).str();
}

std::optional<Json> readJsonFile(const std::string& path, Diagnostics& diag) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        diag.error(path, "", "", "cannot read the file");
        return std::nullopt;
    }
    return parseJson(*text, path, diag);
}

std::string jsonPathJoin(const std::string& base, std::string_view key) {
    std::string out = base;
    out.reserve(base.size() + key.size() + 1);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string jsonPathJoin(const std::string& base, size_t index) { return base + "/" + std::to_string(index); }

}  // namespace st
