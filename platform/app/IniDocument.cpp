#include "platform/app/IniDocument.h"

#include <algorithm>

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

}  // namespace

IniDocument::Line IniDocument::Classify(std::string raw) {
    Line line;
    line.raw = std::move(raw);
    const std::string_view t = Trim(line.raw);
    if (t.empty() || t.front() == ';' || t.front() == '#') return line;
    if (t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close != npos) {
            line.kind = Kind::Section;
            line.name = std::string(Trim(t.substr(1, close - 1)));
        }
        return line;
    }
    const std::size_t eq = line.raw.find('=');
    if (eq == npos) return line;
    const std::string_view name = Trim(std::string_view(line.raw).substr(0, eq));
    if (name.empty()) return line;
    line.kind = Kind::Entry;
    line.name = std::string(name);
    line.valueAt = eq + 1;
    return line;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    doc.m_endsWithNewline = text.empty() || text.back() == '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == npos) end = text.size();
        doc.m_lines.push_back(Classify(std::string(text.substr(start, end - start))));
        start = end + 1;
    }
    return doc;
}

std::string IniDocument::Text() const {
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].raw;
        if (i + 1 < m_lines.size() || m_endsWithNewline) out += '\n';
    }
    return out;
}

std::size_t IniDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && SameName(m_lines[i].name, section)) return i;
    return npos;
}

std::size_t IniDocument::FindEntry(std::string_view section, std::string_view entry) const {
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.kind == Kind::Section)
            inSection = SameName(l.name, section);
        else if (inSection && l.kind == Kind::Entry && SameName(l.name, entry))
            return i;
    }
    return npos;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view entry) const {
    const std::size_t i = FindEntry(section, entry);
    if (i == npos) return std::nullopt;
    std::string_view value = std::string_view(m_lines[i].raw).substr(m_lines[i].valueAt);
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    return std::string(value);
}

bool IniDocument::Set(std::string_view section, std::string_view entry, std::string_view value) {
    if (!IsValidSectionName(section) || !IsValidEntryName(entry) || HasLineBreak(value)) return false;
    const std::size_t found = FindEntry(section, entry);
    if (found != npos) {
        Line& l = m_lines[found];
        const bool crlf = !l.raw.empty() && l.raw.back() == '\r';
        l.raw = l.raw.substr(0, l.valueAt) + std::string(value) + (crlf ? "\r" : "");
        return true;
    }
    Line line = Classify(std::string(entry) + "=" + std::string(value));
    const std::size_t header = FindSection(section);
    if (header == npos) {
        if (!m_lines.empty() && !Trim(m_lines.back().raw).empty()) m_lines.push_back(Classify(""));
        m_lines.push_back(Classify(std::string("[").append(section).append("]")));
        m_lines.push_back(std::move(line));
        m_endsWithNewline = true;
        return true;
    }
    // After the section's last entry, so blank lines and comments before the next
    // section stay where they are.
    std::size_t at = header + 1;
    for (std::size_t i = header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i)
        if (m_lines[i].kind == Kind::Entry) at = i + 1;
    if (at == m_lines.size()) m_endsWithNewline = true;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    return true;
}

bool IniDocument::Remove(std::string_view section, std::string_view entry) {
    const std::size_t i = FindEntry(section, entry);
    if (i == npos) return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool IniDocument::RemoveSection(std::string_view section) {
    bool removed = false;
    bool inSection = false;
    std::vector<Line> kept;
    for (Line& l : m_lines) {
        if (l.kind == Kind::Section) inSection = SameName(l.name, section);
        if (inSection) {
            removed = true;
            continue;
        }
        kept.push_back(std::move(l));
    }
    m_lines = std::move(kept);
    return removed;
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
