#include "platform/app/IniDocument.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t npos = std::string::npos;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != npos; }

bool HasOuterBlank(std::string_view s) {
    return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

enum class Kind { Other, Section, Entry };

struct Classified {
    Kind kind = Kind::Other;
    std::string_view name;    // section or entry name, trimmed
    std::size_t valueAt = 0;  // offset of the value in the line (entries)
};

Classified Classify(std::string_view raw) {
    Classified c;
    const std::string_view t = Trim(raw);
    if (t.empty() || t.front() == ';' || t.front() == '#') return c;
    if (t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close != npos) {
            c.kind = Kind::Section;
            c.name = Trim(t.substr(1, close - 1));
        }
        return c;
    }
    const std::size_t eq = raw.find('=');
    if (eq == npos) return c;
    const std::string_view name = Trim(raw.substr(0, eq));
    if (name.empty()) return c;
    c.kind = Kind::Entry;
    c.name = name;
    c.valueAt = eq + 1;
    return c;
}

// Calls line(begin, end) for every line of `text` (end at its '\n' or the end of the
// text) until it returns false. Lines are split exactly where '\n' is; a '\r' before it
// stays part of the line.
template <class Line>
void ForEachLine(std::string_view text, Line line) {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t begin = 0;
    while (begin < size) {
        std::size_t end = begin;
        if (data[begin] != '\n') {  // blank lines without a call: files of them stay cheap
            const void* nl = std::memchr(data + begin, '\n', size - begin);
            end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) : size;
        }
        if (!line(begin, end)) return;
        begin = end + 1;
    }
}

}  // namespace

IniDocument IniDocument::Parse(std::string text) {
    IniDocument doc;
    doc.m_text = std::move(text);
    return doc;
}

IniDocument::Place IniDocument::Locate(std::string_view section, std::string_view entry) const {
    Place place;
    const std::string_view text = m_text;
    bool inSection = false;
    bool inFirstSection = false;  // new entries go to the first block of the section
    ForEachLine(text, [&](std::size_t begin, std::size_t end) {
        const Classified c = Classify(text.substr(begin, end - begin));
        if (c.kind == Kind::Section) {
            inFirstSection = false;
            inSection = SameName(c.name, section);
            if (inSection && place.sectionBegin == npos) {
                place.sectionBegin = begin;
                place.insertAt = end + 1;
                inFirstSection = true;
            }
        } else if (c.kind == Kind::Entry && inSection) {
            if (inFirstSection) place.insertAt = end + 1;
            if (SameName(c.name, entry)) {
                place.entryBegin = begin;
                place.entryEnd = end;
                place.valueAt = c.valueAt;
                return false;
            }
        }
        return true;
    });
    return place;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view entry) const {
    const Place p = Locate(section, entry);
    if (p.entryBegin == npos) return std::nullopt;
    std::string_view value =
        std::string_view(m_text).substr(p.entryBegin + p.valueAt, p.entryEnd - p.entryBegin - p.valueAt);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    return std::string(value);
}

bool IniDocument::Set(std::string_view section, std::string_view entry, std::string_view value) {
    if (!IsValidSectionName(section) || !IsValidEntryName(entry) || HasLineBreak(value)) return false;
    const Place p = Locate(section, entry);
    if (p.entryBegin != npos) {
        // The value is replaced in place; a '\r' ending the line stays.
        const bool crlf = p.entryEnd > p.entryBegin && m_text[p.entryEnd - 1] == '\r';
        const std::size_t from = p.entryBegin + p.valueAt;
        m_text.replace(from, p.entryEnd - (crlf ? 1 : 0) - from, value);
        return true;
    }
    std::string line;
    line.reserve(entry.size() + value.size() + 2);
    line.append(entry).append("=").append(value).append("\n");
    if (p.sectionBegin == npos) {
        // A new section at the end, after a blank line unless the text ends in one.
        if (!m_text.empty()) {
            std::size_t lastBegin = 0;
            std::size_t lastEnd = m_text.size();
            if (m_text.back() == '\n') {
                --lastEnd;
            } else {
                m_text += '\n';
            }
            if (lastEnd > 0)
                if (const std::size_t nl = m_text.rfind('\n', lastEnd - 1); nl != npos) lastBegin = nl + 1;
            if (lastBegin > lastEnd) lastBegin = lastEnd;
            if (!Trim(std::string_view(m_text).substr(lastBegin, lastEnd - lastBegin)).empty()) m_text += '\n';
        }
        m_text.append("[").append(section).append("]\n").append(line);
        return true;
    }
    // After the section's last entry, so blank lines and comments before the next
    // section stay where they are.
    if (p.insertAt > m_text.size()) {
        m_text += '\n';  // the section's last line ended the text without a line break
        m_text += line;
    } else {
        m_text.insert(p.insertAt, line);
    }
    return true;
}

bool IniDocument::Remove(std::string_view section, std::string_view entry) {
    const Place p = Locate(section, entry);
    if (p.entryBegin == npos) return false;
    if (p.entryEnd < m_text.size())
        m_text.erase(p.entryBegin, p.entryEnd + 1 - p.entryBegin);
    else  // the last line, without a line break: the one before it loses its own
        m_text.erase(p.entryBegin > 0 ? p.entryBegin - 1 : 0);
    return true;
}

bool IniDocument::RemoveSection(std::string_view section) {
    const bool endsWithNewline = m_text.empty() || m_text.back() == '\n';
    const std::string_view text = m_text;
    std::string kept;
    kept.reserve(m_text.size());
    bool removed = false;
    bool inSection = false;
    bool anyKept = false;
    ForEachLine(text, [&](std::size_t begin, std::size_t end) {
        const std::string_view raw = text.substr(begin, end - begin);
        const Classified c = Classify(raw);
        if (c.kind == Kind::Section) inSection = SameName(c.name, section);
        if (inSection) {
            removed = true;
            return true;
        }
        if (anyKept) kept += '\n';
        kept.append(raw);
        anyKept = true;
        return true;
    });
    if (!removed) return false;
    if (anyKept && endsWithNewline) kept += '\n';
    m_text = std::move(kept);
    return true;
}

bool IniDocument::IsValidSectionName(std::string_view name) {
    return !name.empty() && !HasLineBreak(name) && !HasOuterBlank(name) &&
           name.find(']') == npos;
}

bool IniDocument::IsValidEntryName(std::string_view name) {
    return !name.empty() && !HasLineBreak(name) && !HasOuterBlank(name) &&
           name.find('=') == npos && name.front() != '[' && name.front() != ';' &&
           name.front() != '#';
}
