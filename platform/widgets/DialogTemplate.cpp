/*
 * Turns the text form of a dialog into a DialogTemplate, or into nothing plus one error message.
 * Load fetches the resource text and hands it to Parse, which has TemplateLexer split it into
 * lines of tokens and then matches the first token of each line against the known directives. Args
 * checks and converts the remaining tokens of that line. The first fault ends the parse, so a
 * caller gets either a complete template or none.
 */
#include "platform/widgets/DialogTemplate.h"

#include "platform/core/Messages.h"
#include "platform/widgets/StyleNames.h"
#include "platform/widgets/TemplateLexer.h"

#include <algorithm>
#include <cctype>

namespace {

using Token = TemplateLexer::Token;
using TokenKind = TemplateLexer::TokenKind;

constexpr long long kCoordMin = -32768;
constexpr long long kCoordMax = 32767;

// A name outside this list is returned as written, so a template may use other window classes.
std::string CanonicalClassName(std::string name) {
    static constexpr std::string_view known[] = {"Button", "Static", "SysListView32", "Edit",
                                                 "tooltips_class32"};
    for (std::string_view k : known) {
        // Giving both ends of both ranges makes the lengths count too: "Butt" does not match
        // "Button".
        if (std::equal(name.begin(), name.end(), k.begin(), k.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return std::string(k);
    }
    return name;
}

// Argument reader for one directive; the first fault it meets names the line.
class Args {
public:
    // Keeps a reference to the line, so it must not outlive the split text; error may be null.
    Args(const TemplateLexer::Line& line, std::string* error) : line_(line), error_(error) {}

    // Call this first: the readers below index the tokens without a bounds check. The directive
    // itself is token 0 and is not counted, so "size 224 140" has 2 arguments.
    bool Count(std::size_t min, std::size_t max) {
        std::size_t n = line_.tokens.size() - 1;
        if (n < min || n > max) return Fail("wrong number of arguments for '" + line_.tokens[0].text + "'");
        return true;
    }
    bool Has(std::size_t i) const { return i < line_.tokens.size(); }
    // Takes bare words, so a quoted "12" is refused; out is written on success alone.
    bool Int(std::size_t i, long long min, long long max, int* out) {
        const Token& t = line_.tokens[i];
        auto v = t.kind == TokenKind::Word ? TemplateLexer::ParseInteger(t.text, min, max) : std::nullopt;
        if (!v) return Fail("bad number '" + t.text + "'");
        *out = static_cast<int>(*v);
        return true;
    }
    bool Style(std::size_t i, DWORD* out) {
        const Token& t = line_.tokens[i];
        auto v = t.kind == TokenKind::Word ? TemplateLexer::ParseStyle(t.text, &StyleNames::Lookup)
                                           : std::nullopt;
        if (!v) return Fail("bad style '" + t.text + "'");
        *out = *v;
        return true;
    }
    bool String(std::size_t i, std::string* out) {
        const Token& t = line_.tokens[i];
        if (t.kind != TokenKind::String) return Fail("expected a quoted string");
        *out = t.text;
        return true;
    }
    // A class name may be written bare or quoted.
    bool Name(std::size_t i, std::string* out) {
        *out = line_.tokens[i].text;
        if (out->empty()) return Fail("empty class name");
        return true;
    }
    // Returns false whatever happens, so that a reader can report and fail in one statement.
    bool Fail(const std::string& what) {
        if (error_) *error_ = "line " + std::to_string(line_.number) + ": " + what;
        return false;
    }

private:
    const TemplateLexer::Line& line_;
    std::string* error_;
};

}  // namespace

std::optional<DialogTemplate> DialogTemplate::Parse(std::string_view text, std::string* error) {
    auto lines = TemplateLexer::Split(text, error);
    if (!lines) return std::nullopt;
    // Split is relied on to return no line without tokens, since tokens[0] is read unchecked here
    // and below.
    if (lines->empty() || lines->front().tokens[0].kind != TokenKind::Word ||
        lines->front().tokens[0].text != "dialog" || lines->front().tokens.size() != 1) {
        if (error) *error = "a dialog template starts with the line 'dialog'";
        return std::nullopt;
    }
    DialogTemplate dlg;
    bool haveSize = false;
    for (std::size_t n = 1; n < lines->size(); ++n) {
        const auto& line = (*lines)[n];
        Args a(line, error);
        const Token& head = line.tokens[0];
        // A quoted first token becomes the empty string, which matches no directive and ends in
        // the unknown directive error.
        const std::string& d = head.kind == TokenKind::Word ? head.text : std::string();
        bool ok = false;
        if (d == "caption") {
            ok = a.Count(1, 1) && a.String(1, &dlg.caption);
        } else if (d == "size") {
            // The && chain stops at the first failure, so a wrong count keeps Int from reading a
            // missing token. A later size or rect line replaces an earlier size.
            ok = a.Count(2, 2) && a.Int(1, 0, kCoordMax, &dlg.cx) && a.Int(2, 0, kCoordMax, &dlg.cy);
            haveSize = ok;
        } else if (d == "rect") {
            ok = a.Count(4, 4) && a.Int(1, kCoordMin, kCoordMax, &dlg.x) &&
                 a.Int(2, kCoordMin, kCoordMax, &dlg.y) && a.Int(3, 0, kCoordMax, &dlg.cx) &&
                 a.Int(4, 0, kCoordMax, &dlg.cy);
            haveSize = ok;
        } else if (d == "font") {
            // Weight and charset are read when present and otherwise keep the defaults 400 and 1.
            ok = a.Count(2, 4) && a.Int(1, 1, 1000, &dlg.fontPoints) && a.String(2, &dlg.fontFace) &&
                 (!a.Has(3) || a.Int(3, 0, 1000, &dlg.fontWeight)) &&
                 (!a.Has(4) || a.Int(4, 0, 255, &dlg.fontCharset));
        } else if (d == "style") {
            ok = a.Count(1, 1) && a.Style(1, &dlg.style);
        } else if (d == "exstyle") {
            ok = a.Count(1, 1) && a.Style(1, &dlg.exStyle);
        } else if (d == "control") {
            Control c;
            ok = a.Count(8, 9) && a.Int(1, -1, 65535, &c.id) && a.Name(2, &c.className) &&
                 a.String(3, &c.text) && a.Int(4, kCoordMin, kCoordMax, &c.x) &&
                 a.Int(5, kCoordMin, kCoordMax, &c.y) && a.Int(6, 0, kCoordMax, &c.cx) &&
                 a.Int(7, 0, kCoordMax, &c.cy) && a.Style(8, &c.style) &&
                 (!a.Has(9) || a.Style(9, &c.exStyle));
            // Tested before adding, so the 1024th control is accepted and the 1025th fails.
            if (ok && dlg.controls.size() >= kMaxControls) ok = a.Fail("too many controls");
            if (ok) {
                c.className = CanonicalClassName(std::move(c.className));
                c.style |= WS_CHILD;
                dlg.controls.push_back(std::move(c));
            }
        } else {
            ok = a.Fail("unknown directive '" + head.text + "'");
        }
        if (!ok) return std::nullopt;
    }
    // A size of 0 0 is allowed, so a flag and not the value tells whether one was given.
    if (!haveSize) {
        if (error) *error = "the template gives no size";
        return std::nullopt;
    }
    return dlg;
}

std::optional<DialogTemplate> DialogTemplate::Load(HINSTANCE module, int id, std::string* error) {
    auto text = TemplateLexer::ResourceText(module, id, "DIALOG");
    if (!text) {
        if (error) *error = "no DIALOG resource " + std::to_string(id);
        return std::nullopt;
    }
    return Parse(*text, error);
}
