#pragma once
// The text of a profile file: `[section]` headers and `entry=value` lines. The text is
// kept whole, exactly as it was read, including comments and lines that cannot be
// parsed, so changing one entry rewrites only that line. Section and entry names
// compare without regard to ASCII case; the first match wins.
//
// Nothing is indexed: every lookup is one pass over the text and a change is one
// splice, so time and memory stay linear in the size of the file whatever it holds
// (a file of millions of blank lines costs no more than one long line).

#include "platform/base/Export.h"
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class PELMORA_API IniDocument {
public:
    IniDocument() = default;
    // Any bytes are accepted; what is not a header or an entry is carried along.
    static IniDocument Parse(std::string text);
    const std::string& Text() const { return m_text; }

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
    static constexpr std::size_t npos = std::string::npos;
    // What one pass over the text found for a section and an entry.
    struct Place {
        std::size_t entryBegin = npos, entryEnd = npos;  // the entry's line, without its '\n'
        std::size_t valueAt = 0;                          // offset of the value in that line
        std::size_t sectionBegin = npos;                  // the first header of the section
        std::size_t insertAt = npos;  // where a new entry of that section goes: after its last entry
    };
    Place Locate(std::string_view section, std::string_view entry) const;

    std::string m_text;
};
