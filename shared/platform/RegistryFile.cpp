/*
 * Parses a registry export into a table of keys, each holding its values by upper-cased name. Load
 * reads the file, and Parse decodes its text. SplitLines joins wrapped hex lines, and each logical
 * line is then a header, a section or a value line. A section line sets the key that later value
 * lines fill, and ReadData turns each value's data into a type and bytes. FindKey looks keys up
 * through CanonicalPath, so lookups ignore case and extra backslashes.
 */
#include "platform/RegistryFile.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/FileContents.h"
#include "platform/Registry.h"
#include "platform/SettingsText.h"
#include "platform/TextEncoding.h"

namespace PLATFORM {

namespace {

// The number that digits spells: one to maxDigits hexadecimal digits and
// nothing else (no sign, no blank, no 0x).
bool ReadHex(std::string_view digits, std::size_t maxDigits, std::uint32_t& number) {
    // The length check comes first, so more than maxDigits digits fail even when the number would
    // fit. Empty digits fail in from_chars, and so do a sign or a "0x", which from_chars does not
    // take for an unsigned type.
    const char* end = digits.data() + digits.size();
    if (digits.size() > maxDigits) {
        return false;
    }
    const std::from_chars_result read = std::from_chars(digits.data(), end, number, 16);
    return read.ec == std::errc() && read.ptr == end;
}

// One logical line: hex lists wrap over several physical lines, each but
// the last ending in a backslash. A wrap that never ends (a cut file) marks
// the line incomplete.
struct LogicalLine {
    std::string text;
    bool complete = true;
};

std::vector<std::string> PhysicalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;) {
        // Any of "\r\n", "\r" or "\n" ends a line. A text that ends in a line break yields a final
        // empty line.
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        // A NUL cannot be part of a line of text; what follows it is noise.
        line.erase(std::min(line.find('\0'), line.size()));
        lines.push_back(line);
        if (end == text.size()) {
            return lines;
        }
        // "\r\n" is taken as one break, so Windows line ends do not leave empty lines between the
        // real ones.
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

std::vector<LogicalLine> SplitLines(const std::string& text) {
    std::vector<LogicalLine> lines;
    LogicalLine current;
    bool continuing = false;
    for (const std::string& physical : PhysicalLines(text)) {
        // Blanks that lead a continuation are dropped, so "hex:01,\" followed by "  02" joins to
        // "hex:01,02".
        std::string line = continuing ? TrimBlanks(physical) : physical;
        // A blank line where a continuation was due ends the pending line as incomplete and is
        // itself dropped.
        if (continuing && line.empty()) {
            // The line that was promised never came.
            current.complete = false;
            lines.push_back(current);
            current = LogicalLine();
            continuing = false;
            continue;
        }
        while (!line.empty() && IsBlank(line.back())) {
            line.pop_back();
        }
        continuing = !line.empty() && line.back() == '\\';
        if (continuing) {
            line.pop_back();
        }
        current.text += line;
        if (!continuing) {
            lines.push_back(current);
            current = LogicalLine();
        }
    }
    // The text ended in the middle of a wrap.
    if (continuing) {
        current.complete = false;
        lines.push_back(current);
    }
    return lines;
}

// Reads a quoted text starting at line[pos] == '"', undoing the \\ and \"
// escapes; pos ends past the closing quote. False when the quote never ends.
bool ReadQuoted(const std::string& line, std::size_t& pos, std::string& out) {
    out.clear();
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') {
            return true;
        }
        if (c == '\\' && pos < line.size() && (line[pos] == '\\' || line[pos] == '"')) {
            out += line[pos++];
        } else {
            out += c;
        }
    }
    return false;
}

bool ReadHexBytes(const std::string& list, std::string& bytes) {
    bytes.clear();
    const std::string trimmed = TrimBlanks(list);
    // An empty list is valid and gives no bytes, as in "hex:".
    if (trimmed.empty()) {
        return true;
    }
    std::size_t pos = 0;
    while (pos <= trimmed.size()) {
        std::size_t comma = trimmed.find(',', pos);
        if (comma == std::string::npos) {
            comma = trimmed.size();
        }
        std::uint32_t value = 0;
        // Each comma-separated piece must be one or two hex digits. A trailing comma leaves an
        // empty last piece, so "01," fails.
        if (!ReadHex(TrimBlanks(trimmed.substr(pos, comma - pos)), 2, value)) {
            return false;
        }
        bytes += static_cast<char>(value);
        if (comma == trimmed.size()) {
            break;
        }
        pos = comma + 1;
    }
    return true;
}

// Parses the data part of a value line. False for anything malformed.
bool ReadData(const std::string& dataText, RegistryFile::Value& value) {
    const std::string data = TrimBlanks(dataText);
    if (!data.empty() && data[0] == '"') {
        std::size_t pos = 0;
        std::string text;
        if (!ReadQuoted(data, pos, text) || !TrimBlanks(data.substr(pos)).empty()) {
            return false;
        }
        value.type = REG_SZ;
        // The stored text keeps its terminating NUL, which the query then counts in the data size.
        value.data = text + '\0';
        return true;
    }
    const std::string upper = UpperAscii(data);
    // The tag is matched in upper case, so "dword:" is accepted as well; the digits are read from
    // the original text.
    if (upper.compare(0, 6, "DWORD:") == 0) {
        std::uint32_t number = 0;
        if (!ReadHex(TrimBlanks(data.substr(6)), 8, number)) {
            return false;
        }
        value.type = REG_DWORD;
        value.data.clear();
        // Stored little-endian: dword:00000102 becomes the bytes 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            value.data += static_cast<char>((number >> shift) & 0xFF);
        }
        return true;
    }
    if (upper.compare(0, 3, "HEX") != 0) {
        return false;
    }
    std::size_t pos = 3;
    std::uint32_t type = REG_BINARY;
    // "hex(7):" takes its type from the hex number in parentheses, here REG_MULTI_SZ. A plain
    // "hex:" is REG_BINARY, and empty parentheses fail.
    if (pos < data.size() && data[pos] == '(') {
        const std::size_t close = data.find(')', pos);
        if (close == std::string::npos ||
            !ReadHex(std::string_view(data).substr(pos + 1, close - pos - 1), 8, type)) {
            return false;
        }
        pos = close + 1;
    }
    if (pos >= data.size() || data[pos] != ':') {
        return false;
    }
    std::string bytes;
    if (!ReadHexBytes(data.substr(pos + 1), bytes)) {
        return false;
    }
    value.type = type;
    // Text types are exported as UTF-16LE; a narrow query sees them as text.
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    value.data = text ? Utf16LeToUtf8(bytes) : bytes;
    return true;
}

}  // namespace

std::string RegistryFile::CanonicalPath(const std::string& path) {
    std::string canonical;
    std::size_t pos = 0;
    // Empty segments are skipped, so "Software\\Foo\" becomes "SOFTWARE\FOO". The <= bound lets
    // the last segment, which has no backslash after it, be read.
    while (pos <= path.size()) {
        std::size_t end = path.find('\\', pos);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > pos) {
            if (!canonical.empty()) {
                canonical += '\\';
            }
            canonical += UpperAscii(path.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return canonical;
}

std::string RegistryFile::ValueKey(const std::string& name) { return UpperAscii(name); }

void RegistryFile::AddKey(const std::string& canonicalPath) {
    // The parents of a key exist as well, even without sections of their own.
    std::size_t pos = 0;
    // For "A\B\C" this adds "A" and "A\B", then "A\B\C" below. emplace leaves an existing key's
    // values alone, so a repeated section adds to that key.
    while ((pos = canonicalPath.find('\\', pos)) != std::string::npos) {
        keys_.emplace(canonicalPath.substr(0, pos), Values());
        ++pos;
    }
    keys_.emplace(canonicalPath, Values());
}

RegistryFile RegistryFile::Parse(const std::string& bytes) {
    RegistryFile file;
    TextEncoding encoding = TextEncoding::Utf8;
    const std::vector<LogicalLine> lines = SplitLines(DecodeText(bytes, encoding));
    bool headerSeen = false;
    Values* current = nullptr;
    for (const LogicalLine& logical : lines) {
        const std::string line = TrimBlanks(logical.text);
        if (line.empty()) {
            continue;
        }
        if (!headerSeen) {
            // The header must be the first non-blank line; otherwise the whole file yields an
            // empty registry.
            if (line != "Windows Registry Editor Version 5.00" && line != "REGEDIT4") {
                return RegistryFile();
            }
            headerSeen = true;
            continue;
        }
        // Comments are skipped, and so are lines cut off by an unfinished wrap, which may be
        // missing data.
        if (line[0] == ';' || !logical.complete) {
            continue;
        }
        if (line[0] == '[') {
            // The current key is cleared first, so value lines under a skipped or empty section
            // are not added to the previous key.
            current = nullptr;
            // "[-key]" removes a key on import; there is nothing to read in it.
            if (line.back() != ']' || (line.size() > 1 && line[1] == '-')) {
                continue;
            }
            const std::string path = CanonicalPath(line.substr(1, line.size() - 2));
            if (!path.empty()) {
                file.AddKey(path);
                current = &file.keys_[path];
            }
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        std::string name;
        std::size_t pos = 0;
        // "@" names the default value with an empty name, which a query with a null or empty name
        // looks up.
        if (line[0] == '@') {
            pos = 1;
        } else if (line[0] != '"' || !ReadQuoted(line, pos, name)) {
            continue;
        }
        while (pos < line.size() && IsBlank(line[pos])) {
            ++pos;
        }
        if (pos >= line.size() || line[pos] != '=') {
            continue;
        }
        const std::string dataText = line.substr(pos + 1);
        // "-" removes the value, in file order, so a later line can drop one set earlier.
        if (TrimBlanks(dataText) == "-") {
            current->erase(ValueKey(name));
            continue;
        }
        Value value;
        // Data that does not parse is skipped and keeps any earlier value of that name; a later
        // valid line of the same name replaces it.
        if (ReadData(dataText, value)) {
            (*current)[ValueKey(name)] = value;
        }
    }
    return file;
}

RegistryFile RegistryFile::Load(const std::string& nativePath) {
    std::string bytes;
    // A file that cannot be read gives an empty registry, just as a bad header does.
    if (!ReadFileContents(nativePath, bytes)) {
        return RegistryFile();
    }
    return Parse(bytes);
}

const RegistryFile::Values* RegistryFile::FindKey(const std::string& path) const {
    // The path is made canonical, so "software\foo" finds the key stored as "SOFTWARE\FOO".
    const auto it = keys_.find(CanonicalPath(path));
    return it == keys_.end() ? nullptr : &it->second;
}

}  // namespace PLATFORM
