/*
 * Feeds raw bytes to the PNG, cursor, profile, dialog and menu parsers and checks what comes back,
 * answering with a bool rather than a test assertion. The cursor and profile checks go a step
 * further: they write the parsed result out, parse that again and compare the two. LinesOf and
 * OnlyTheEntryChanged serve the profile check, and MenuEntriesSane walks the menu tree. Mutations
 * makes the varied inputs from a seed. No state is kept between calls, so the checks can run in
 * whatever order.
 */
#include "support/ParserFuzzChecks.h"

#include "platform/app/IniDocument.h"
#include "platform/core/Messages.h"
#include "platform/image/PngDecoder.h"
#include "platform/res/CursorResource.h"
#include "platform/widgets/DialogTemplate.h"
#include "platform/widgets/MenuTemplate.h"

#include <algorithm>
#include <string>
#include <vector>

bool CheckPngDecoder(const std::uint8_t* data, std::size_t size) {
    const PngLimits limits;  // the ones the program decodes its image strips with
    PngImage img;
    PngDecodeStats stats;
    const PngStatus status = DecodePng({data, size}, img, limits, &stats);
    // Whatever a chunk claims, libpng never asks for more than rows and zlib need.
    if (stats.largestLibraryBlock > kPngLibraryBlockBound) return false;
    // After a refusal the sizes must be zero and the pixels gone, so rows decoded before the error
    // can't pass for an image.
    if (status != PngStatus::Ok) return img.width == 0 && img.height == 0 && img.argb.empty();
    // The tests for above zero come first, because a negative size cast to unsigned would turn
    // into a huge number.
    return img.width > 0 && img.height > 0 && static_cast<std::uint32_t>(img.width) <= limits.maxWidth &&
           static_cast<std::uint32_t>(img.height) <= limits.maxHeight &&
           img.argb.size() == static_cast<std::size_t>(img.width) * img.height &&
           img.argb.size() <= limits.maxPixels;
}

bool CheckCursorFile(const std::uint8_t* data, std::size_t size) {
    const auto img = ParseCursorFile({data, size});
    // Refusing the bytes is a correct answer here; only an accepted cursor has something to check.
    if (!img) return true;
    if (img->width < 1 || img->width > 256 || img->height < 1 || img->height > 256 ||
        img->argb.size() != static_cast<std::size_t>(img->width) * img->height ||
        img->hotSpot.x < 0 || img->hotSpot.y < 0 || img->hotSpot.x >= img->width ||
        img->hotSpot.y >= img->height)
        return false;
    const auto file = WriteMonochromeCursorFile(*img);
    const auto again = ParseCursorFile(file);
    if (!again || again->width != img->width || again->height != img->height ||
        again->hotSpot.x != img->hotSpot.x || again->hotSpot.y != img->hotSpot.y)
        return false;
    // The monochrome file can only show or hide a pixel, so colours are not compared. Alpha 128
    // and above must come back as 255 and anything lower as something else: 0x80 must return as
    // 0xFF, 0x7F must not.
    for (std::size_t i = 0; i < img->argb.size(); ++i)
        if (((img->argb[i] >> 24) >= 128) != ((again->argb[i] >> 24) == 255)) return false;
    return true;
}

namespace {

// The lines of a text, without their '\n' (a '\r' before it stays part of the line).
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final '\n' ends the last line and starts no new one, so "a\nb" and "a\nb\n" both give
    // {"a", "b"}, while "a\n\n" gives {"a", ""}. An empty text has no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// `after` is `before` with the entry `line` changed in place or added: every other line
// kept byte for byte, in order, comments and unknown sections included.
bool OnlyTheEntryChanged(const std::string& before, const std::string& after, const std::string& entry,
                         const std::string& value, const std::string& section) {
    const std::vector<std::string> old = LinesOf(before), now = LinesOf(after);
    const std::string line = entry + "=" + value;
    // The index of the first line that differs decides between the cases below: the same number of
    // lines means a replacement, one more an insertion, and otherwise the old text must be wholly
    // kept as the beginning of the new one.
    std::size_t i = 0;
    while (i < old.size() && i < now.size() && old[i] == now[i]) ++i;
    if (i == old.size() && i == now.size()) return true;  // it already held the value
    if (now.size() == old.size()) {
        // Changed in place: the same name, up to its '=', the new value, the line's own ending.
        const std::string& was = old[i];
        // The part up to '=' is taken from the old line, so its spelling and spacing must survive.
        // With the value "0A0B", "state =1\r" has to become "state =0A0B\r".
        const std::size_t eq = was.find('=');
        const bool crlf = !was.empty() && was.back() == '\r';
        if (eq == std::string::npos || now[i] != was.substr(0, eq + 1) + value + (crlf ? "\r" : "")) return false;
        return std::equal(old.begin() + static_cast<std::ptrdiff_t>(i) + 1, old.end(),
                          now.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    // With one line inserted at i, old line i must equal new line i + 1, and so on to the end. Old
    // {"[S]", "A=1"} and new {"[S]", "State=0A0B", "A=1"} differ first at 1 and then match shifted
    // by one.
    if (now.size() == old.size() + 1 && now[i] == line)  // added to its section
        return std::equal(old.begin() + static_cast<std::ptrdiff_t>(i), old.end(),
                          now.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    if (i != old.size()) return false;
    // A new section at the end, after a blank line unless the text ended in one.
    const std::vector<std::string> tail(now.begin() + static_cast<std::ptrdiff_t>(i), now.end());
    const std::string header = "[" + section + "]";
    return tail == std::vector<std::string>{header, line} || tail == std::vector<std::string>{"", header, line};
}

} // namespace

bool CheckProfileText(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::Parse(text);
    if (doc.Text() != text) return false;
    // Read before the change and compared after rereading. When the entry is missing, it must
    // still be missing afterwards.
    const auto otherBefore = doc.Get("Window", "Left");
    if (!doc.Set("PelmoraTabCtrl", "State", "0A0B")) return false;
    if (!OnlyTheEntryChanged(text, doc.Text(), "State", "0A0B", "PelmoraTabCtrl")) return false;
    // Parsed afresh from the written text, so the new value has to be in the text itself and not
    // just in the document object.
    const IniDocument reread = IniDocument::Parse(doc.Text());
    return reread.Get("PelmoraTabCtrl", "State") == std::optional<std::string>("0A0B") &&
           reread.Get("Window", "Left") == otherBefore;
}

bool CheckDialogTemplate(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto dialog = DialogTemplate::Parse({reinterpret_cast<const char*>(data), size}, &error);
    // A refusal without a reason counts as a broken rule.
    if (!dialog) return !error.empty();
    if (dialog->controls.size() > DialogTemplate::kMaxControls || dialog->cx < 0 || dialog->cy < 0) return false;
    // Positions must fit a signed 16-bit number; the sizes tested below may use only its
    // non-negative half, 0 to 32767.
    const auto inRange = [](int v) { return v >= -32768 && v <= 32767; };
    for (const DialogTemplate::Control& c : dialog->controls)
        if (!inRange(c.x) || !inRange(c.y) || c.cx < 0 || c.cy < 0 || c.cx > 32767 || c.cy > 32767 ||
            !(c.style & WS_CHILD) || c.className.empty())
            return false;
    return true;
}

namespace {

// Counts the entries below `entries`; false when a limit or a rule of the tree broke.
bool MenuEntriesSane(const std::vector<MenuTemplate::Entry>& entries, int depth, std::size_t& total) {
    // Depth is tested only where there are entries, so an empty popup at the deepest level passes
    // although its child list would lie one level too deep.
    if (!entries.empty() && depth > MenuTemplate::kMaxDepth) return false;
    for (const MenuTemplate::Entry& e : entries) {
        // The total is shared through the whole recursion, so the limit holds for the tree and not
        // for each popup alone.
        if (++total > MenuTemplate::kMaxEntries) return false;
        if (e.kind != MenuTemplate::Kind::Popup && !e.children.empty()) return false;
        if (e.kind == MenuTemplate::Kind::Command && (e.id < 1 || e.id > 65535)) return false;
        if (!MenuEntriesSane(e.children, depth + 1, total)) return false;
    }
    return true;
}

} // namespace

bool CheckMenuTemplate(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto menu = MenuTemplate::Parse({reinterpret_cast<const char*>(data), size}, &error);
    if (!menu) return !error.empty();
    std::size_t total = 0;
    return MenuEntriesSane(menu->entries, 0, total); // the top level is no popup
}

std::vector<std::vector<std::uint8_t>> Mutations(const std::vector<std::uint8_t>& seed, int count,
                                                 std::uint32_t randomSeed) {
    std::mt19937 rng(randomSeed);
    std::vector<std::vector<std::uint8_t>> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::vector<std::uint8_t> m = seed;
        // Each variation starts again from the seed and takes one to four edits, so changes don't
        // pile up from one variation to the next.
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position is below the size, so a cut really shortens the data. An earlier cut at
            // 0 may have emptied it; then only the insertion changes anything.
            const std::size_t at = m.empty() ? 0 : rng() % m.size();
            switch (rng() % 5) {
            case 0:
                if (!m.empty()) m[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                break;
            case 1:
                if (!m.empty()) m[at] = static_cast<std::uint8_t>(rng());
                break;
            case 2:
                if (!m.empty()) m.erase(m.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 3: m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
            case 4: m.resize(at); break;
            }
        }
        out.push_back(std::move(m));
    }
    return out;
}
