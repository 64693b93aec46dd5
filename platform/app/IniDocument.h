#pragma once
// The text of a profile file: `[section]` headers and `entry=value` lines. Every line
// is kept as it was read, including comments and lines that cannot be parsed, so
// changing one entry rewrites only that line. Section and entry names compare without
// regard to ASCII case; the first match wins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
public:
    IniDocument() = default;
    // Any bytes are accepted; what is not a header or an entry is carried along.
    static IniDocument Parse(std::string_view text);
    std::string Text() const;

    std::optional<std::string> Get(std::string_view section, std::string_view entry) const;
    // False for a name that cannot be written back unchanged (see the checks below)
    // or a value holding a line break.
    bool Set(std::string_view section, std::string_view entry, std::string_view value);
    // True when something was removed.
    bool Remove(std::string_view section, std::string_view entry);
    bool RemoveSection(std::string_view section);

    // Names that survive a write and a read: not empty, no line breaks, no blanks at
    // either end; sections without ']', entries without '=' and not starting like a
    // header or a comment.
    static bool IsValidSectionName(std::string_view name);
    static bool IsValidEntryName(std::string_view name);

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string raw;
        Kind kind = Kind::Other;
        std::string name;   // section or entry name, trimmed
        std::size_t valueAt = 0;  // offset of the value in raw (entries)
    };
    static Line Classify(std::string raw);
    // Index of the entry line, or npos.
    std::size_t FindEntry(std::string_view section, std::string_view entry) const;
    std::size_t FindSection(std::string_view section) const;

    std::vector<Line> m_lines;
    bool m_endsWithNewline = true;
};
