#include "engine/core/DataFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace st {

FileText readRegularFile(const std::string& path, size_t maxBytes) {
    FileText out;
    // Opened without blocking, so a pipe with no writer cannot hold the open; checked on the
    // open descriptor, so what is read is what was checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.error = std::strerror(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.error = S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a regular file";
        ::close(fd);
        return out;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        out.error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return out;
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() >= maxBytes + 1) break;
            text.resize(std::min(maxBytes + 1, std::max<size_t>(text.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = std::strerror(errno);
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        out.error = "larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    text.resize(got);
    out.text = std::move(text);
    return out;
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

// The offset of the bracket that opens level maxDepth + 1, or npos. Strings (and comments when
// they are allowed) are skipped; malformed text is left for the parser to report.
size_t tooDeepAt(std::string_view t, bool comments, int maxDepth) {
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') {
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
            while (i < t.size() && t[i] != '\n') ++i;
        } else if (comments && c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            const size_t end = t.find("*/", i + 2);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's document builder, plus the path of every repeated key.
class DomWithDuplicates : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    DomWithDuplicates(Json& out, std::vector<std::string>& duplicates) : Base(out, true), duplicates_(duplicates) {}

    bool null() { return element() && Base::null(); }
    bool boolean(bool v) { return element() && Base::boolean(v); }
    bool number_integer(Json::number_integer_t v) { return element() && Base::number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return element() && Base::number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return element() && Base::number_float(v, s); }
    bool string(Json::string_t& v) { return element() && Base::string(v); }
    bool binary(Json::binary_t& v) { return element() && Base::binary(v); }
    bool start_object(std::size_t n) {
        element();
        frames_.push_back(Frame{true});
        return Base::start_object(n);
    }
    bool end_object() {
        frames_.pop_back();
        return Base::end_object();
    }
    bool start_array(std::size_t n) {
        element();
        frames_.push_back(Frame{false});
        return Base::start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return Base::end_array();
    }
    // Every refusal of the text (also a number too large for a double) comes here with its
    // place; it is kept and the parse stops.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // A number too large is reported after it was read: point at its first digit instead.
        errorAt = e.id == 406 && token.size() <= position ? position - token.size() + 1 : position;
        error = e.what();
        return false;
    }
    size_t errorAt = 0;
    std::string error;

    bool key(Json::string_t& k) {
        Frame& f = frames_.back();
        f.key = k;
        if (!f.keys.insert(k).second) duplicates_.push_back(path());
        return Base::key(k);
    }

private:
    struct Frame {
        bool object;
        size_t count = 0;
        std::string key;
        std::unordered_set<std::string> keys;
    };
    bool element() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().count;
        return true;
    }
    std::string path() const {
        std::string p;
        for (const Frame& f : frames_) p = f.object ? jsonPathJoin(p, f.key) : jsonPathJoin(p, f.count - 1);
        return p;
    }
    std::vector<Frame> frames_;
    std::vector<std::string>& duplicates_;
};

// The library's message without its own "[json.exception...] parse error at ...:" prefix.
std::string parseErrorDetail(const std::string& what) {
    size_t at = what.find("column ");
    if (at != std::string::npos) at = what.find(": ", at);
    if (at == std::string::npos) at = what.find("] ");
    return at == std::string::npos ? what : what.substr(at + 2);
}

}  // namespace

JsonParseResult parseJsonText(std::string_view text, bool ignoreComments, int maxDepth) {
    JsonParseResult r;
    if (const size_t at = tooDeepAt(text, ignoreComments, maxDepth); at != std::string_view::npos) {
        std::tie(r.line, r.column) = lineAndColumn(text, at);
        r.error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return r;
    }
    try {
        Json doc;
        DomWithDuplicates sax(doc, r.duplicateKeys);
        if (Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true,
                            ignoreComments)) {
            r.value = std::move(doc);
        } else {
            // The position counts from 1 and points at the character that could not be read.
            std::tie(r.line, r.column) = lineAndColumn(text, sax.errorAt > 0 ? sax.errorAt - 1 : 0);
            r.error = parseErrorDetail(sax.error);
        }
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and points at the character that could not be read.
        std::tie(r.line, r.column) = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        r.error = parseErrorDetail(e.what());
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

}  // namespace st
