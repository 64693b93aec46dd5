/*
 * Parses the text form of a menu into a tree in one pass over the lexer's lines. A stack of
 * children vectors tracks the open popups: `popup` pushes, `end` pops, and new entries go to the
 * top one. The first error ends the parse with no partial tree. Load only fetches the resource
 * text and passes it to Parse.
 */
#include "platform/widgets/MenuTemplate.h"

#include "platform/widgets/TemplateLexer.h"

namespace {

using TokenKind = TemplateLexer::TokenKind;

std::optional<MenuTemplate> Fail(std::string* error, int line, const std::string& what) {
    if (error) *error = (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what;
    return std::nullopt;
}

}  // namespace

std::optional<MenuTemplate> MenuTemplate::Parse(std::string_view text, std::string* error) {
    auto lines = TemplateLexer::Split(text, error);
    if (!lines) return std::nullopt;
    if (lines->empty() || lines->front().tokens.size() != 1 ||
        lines->front().tokens[0].kind != TokenKind::Word || lines->front().tokens[0].text != "menu")
        return Fail(error, 0, "a menu template starts with the line 'menu'");

    MenuTemplate menu;
    // The chain of open popups; back() receives new entries. Pointers stay valid
    // because an entry's children vector only grows while it is the innermost one.
    std::vector<std::vector<Entry>*> open{&menu.entries};
    std::size_t total = 0;
    for (std::size_t n = 1; n < lines->size(); ++n) {
        const auto& line = (*lines)[n];
        const auto& t = line.tokens;
        // A quoted first token leaves `d` empty, so "item" in quotes is an unknown directive.
        // Reading t[0] relies on Split giving no line without tokens.
        const std::string d = t[0].kind == TokenKind::Word ? t[0].text : std::string();
        // Each directive after `menu` counts, `end` included, so a popup with one item uses three.
        if (++total > kMaxEntries) return Fail(error, line.number, "too many entries");
        if (d == "end") {
            if (t.size() != 1) return Fail(error, line.number, "'end' takes no arguments");
            // The bottom of the stack is the top level, which `end` cannot close.
            if (open.size() == 1) return Fail(error, line.number, "'end' without an open popup");
            open.pop_back();
        } else if (d == "separator") {
            if (t.size() != 1) return Fail(error, line.number, "'separator' takes no arguments");
            Entry e;
            e.kind = Kind::Separator;
            open.back()->push_back(std::move(e));
        } else if (d == "popup" || d == "item") {
            bool popup = d == "popup";
            // Index of the quoted text: 1 in `popup "More"`, 2 in `item 410 "Deeper"`, where the
            // id comes first.
            std::size_t first = popup ? 1 : 2;
            if (t.size() <= first || t[first].kind != TokenKind::String)
                return Fail(error, line.number, "expected " + std::string(popup ? "" : "an id and ") + "a quoted text");
            Entry e;
            e.kind = popup ? Kind::Popup : Kind::Command;
            if (!popup) {
                auto id = t[1].kind == TokenKind::Word ? TemplateLexer::ParseInteger(t[1].text, 1, 65535)
                                                       : std::nullopt;
                if (!id) return Fail(error, line.number, "bad command id '" + t[1].text + "'");
                e.id = static_cast<UINT>(*id);
            }
            e.text = t[first].text;
            // Flags may come in either order or repeat, and popups take them as well.
            for (std::size_t i = first + 1; i < t.size(); ++i) {
                if (t[i].kind == TokenKind::Word && t[i].text == "grayed") e.grayed = true;
                else if (t[i].kind == TokenKind::Word && t[i].text == "checked") e.checked = true;
                else return Fail(error, line.number, "unknown flag '" + t[i].text + "'");
            }
            open.back()->push_back(std::move(e));
            if (popup) {
                // The stack includes the top level, so the 16th nested popup sees a size of 16 and
                // passes, while the 17th sees 17 and fails.
                if (static_cast<int>(open.size()) > kMaxDepth)
                    return Fail(error, line.number, "popups nested too deeply");
                // The address is taken after the push, since `e` has been moved into the vector
                // and its children now live there.
                open.push_back(&open.back()->back().children);
            }
        } else {
            return Fail(error, line.number, "unknown directive '" + t[0].text + "'");
        }
    }
    // Anything above the top level left on the stack is a popup still open at the end of the text.
    if (open.size() != 1) return Fail(error, 0, "a popup is not closed with 'end'");
    return menu;
}

std::optional<MenuTemplate> MenuTemplate::Load(HINSTANCE module, int id, std::string* error) {
    auto text = TemplateLexer::ResourceText(module, id, "MENU");
    if (!text) {
        if (error) *error = "no MENU resource " + std::to_string(id);
        return std::nullopt;
    }
    return Parse(*text, error);
}
