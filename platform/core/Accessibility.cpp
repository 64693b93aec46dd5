#include "platform/core/Accessibility.h"

#include "platform/core/WindowAccessible.h"
#include "platform/core/WindowSystem.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

using Child = AccessibleNode*;

// What the sink last saw of a node.
struct Seen {
    std::string name;
    std::string description;
    AccessibleStates states = 0;
    std::optional<AccessibleValue> value;
    std::vector<Child> children;
};

// Never deleted, so a node destroyed during program exit can still reach the map through Gone.
std::unordered_map<AccessibleNode*, Seen>& SeenNodes() {
    static auto* seen = new std::unordered_map<AccessibleNode*, Seen>();
    return *seen;
}

AccessibleNode* g_lastFocus = nullptr;

Seen Look(AccessibleNode* node) {
    Seen s;
    if (node) {
        s.name = node->Name();
        s.description = node->Description();
        s.states = node->States();
        s.value = node->Value();
    }
    for (AccessibleNode* c : Accessibility::ChildrenOf(node))
        s.children.push_back(c);
    return s;
}

bool SameValue(const std::optional<AccessibleValue>& a, const std::optional<AccessibleValue>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->current == b->current && a->minimum == b->minimum && a->maximum == b->maximum);
}

} // namespace

// The focus at this moment becomes the baseline and is not reported; a new sink has to observe its
// nodes afresh.
void Accessibility::SetSink(AccessibleEventSink* sink) {
    sink_ = sink;
    SeenNodes().clear();
    g_lastFocus = sink ? FocusedNode() : nullptr;
}

AccessibleNode* Accessibility::NodeOf(HWND hwnd) {
    WindowSystem& ws = WindowSystem::Instance();
    WindowRecord* r = ws.Find(hwnd);
    if (!r) return nullptr;
    if (LRESULT own = ws.Send(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT))
        return reinterpret_cast<AccessibleNode*>(own);
    // Handling the message may have destroyed the window and its record, so the earlier pointer
    // must not be used; look the handle up again.
    if ((r = ws.Find(hwnd)) == nullptr || r->destroying) return nullptr;
    if (!r->accessible) r->accessible = std::make_unique<WindowAccessible>(hwnd);
    return r->accessible.get();
}

std::vector<AccessibleNode*> Accessibility::TopLevels() {
    WindowSystem& ws = WindowSystem::Instance();
    std::vector<HWND> shown;
    for (HWND h : ws.TopLevels())
        if (const WindowRecord* r = ws.Find(h); r && (r->style & WS_VISIBLE) && !r->destroying) shown.push_back(h);
    // In the order of creation, which raising a window does not change.
    std::sort(shown.begin(), shown.end(), [&ws](HWND a, HWND b) { return ws.Find(a)->serial < ws.Find(b)->serial; });
    // NodeOf sends a message and so runs window code; it is called only after the sort, whose
    // comparison needs every handle to be still alive.
    std::vector<AccessibleNode*> out;
    for (HWND h : shown)
        if (AccessibleNode* n = NodeOf(h)) out.push_back(n);
    return out;
}

std::vector<AccessibleNode*> Accessibility::ChildrenOf(AccessibleNode* node) {
    return node ? node->Children() : TopLevels();
}

// A node already seen keeps its old snapshot, so changes not yet reported are not lost.
void Accessibility::Observe(AccessibleNode* node) {
    if (!sink_) return;
    auto& seen = SeenNodes();
    if (!seen.count(node)) seen.emplace(node, Look(node));
}

bool Accessibility::IsObserved(AccessibleNode* node) { return SeenNodes().count(node) != 0; }

bool Accessibility::RefreshOne(AccessibleNode* node, bool* selectionChanged, AccessibleNode* moved) {
    auto& seen = SeenNodes();
    auto it = seen.find(node);
    if (it == seen.end()) return false;
    Seen now = Look(node);
    Seen old = std::move(it->second);
    it->second = now;
    if (node && now.name != old.name) sink_->NameChanged(node);
    if (node && now.description != old.description) sink_->DescriptionChanged(node);
    if (node) {
        for (AccessibleStates changed = now.states ^ old.states; changed; changed &= changed - 1) {
            const AccessibleStates bit = changed & (~changed + 1);
            sink_->StateChanged(node, bit, (now.states & bit) != 0);
            if (bit == AccessibleState::Selected && selectionChanged) *selectionChanged = true;
        }
    }
    if (node && !SameValue(now.value, old.value)) sink_->ValueChanged(node);
    // The children between the common start and the common end went and came: removals
    // from the back, so that each index holds when it is reported, then the additions.
    const auto& a = old.children;
    const auto& b = now.children;
    std::size_t front = 0;
    while (front < a.size() && front < b.size() && a[front] == b[front]) ++front;
    std::size_t back = 0;
    while (back < a.size() - front && back < b.size() - front && a[a.size() - 1 - back] == b[b.size() - 1 - back])
        ++back;
    // One child that moved shows as the run between turned by one place: it went and came
    // once, the others stayed.
    const std::size_t endA = a.size() - back;
    const std::size_t endB = b.size() - back;
    if (endA - front >= 2 && endA - front == endB - front) {
        const auto same = [&](std::size_t i, std::size_t j) { return a[i] == b[j]; };
        bool toEnd = a[front] == b[endB - 1];
        bool toFront = a[endA - 1] == b[front];
        for (std::size_t i = front; (toEnd || toFront) && i + 1 < endA; ++i) {
            toEnd = toEnd && same(i + 1, i);
            toFront = toFront && same(i, i + 1);
        }
        if (toEnd && toFront && moved) toEnd = a[front] == moved;
        if (toEnd || toFront) {
            const std::size_t from = toEnd ? front : endA - 1;
            const std::size_t to = toEnd ? endB - 1 : front;
            sink_->ChildRemoved(node, from, a[from]);
            sink_->ChildAdded(node, to, b[to]);
            return true;
        }
    }
    for (std::size_t i = endA; i-- > front;) sink_->ChildRemoved(node, i, a[i]);
    for (std::size_t i = front; i < endB; ++i) sink_->ChildAdded(node, i, b[i]);
    return true;
}

void Accessibility::Refresh(AccessibleNode* node) {
    if (sink_) RefreshOne(node, nullptr);
}

void Accessibility::RefreshBelow(AccessibleNode* node, bool deep) {
    auto& seen = SeenNodes();
    auto it = seen.find(node);
    if (it == seen.end()) return;
    const std::vector<Child> children = it->second.children;
    bool selection = false;
    for (Child c : children) {
        if (!sink_ || !seen.count(c)) continue;
        RefreshOne(c, &selection);
        if (deep) RefreshBelow(c, true);
    }
    if (selection && sink_ && node) sink_->SelectionChanged(node);
}

void Accessibility::RefreshTree(AccessibleNode* node) {
    if (!sink_) return;
    RefreshOne(node, nullptr);
    RefreshBelow(node, true);
}

void Accessibility::RefreshChildren(AccessibleNode* node) { RefreshChildren(node, nullptr); }

void Accessibility::RefreshChildren(AccessibleNode* node, AccessibleNode* moved) {
    if (!sink_) return;
    RefreshOne(node, nullptr, moved);
    RefreshBelow(node, false);
}

void Accessibility::RefreshWindow(HWND hwnd) {
    if (sink_) Refresh(NodeOf(hwnd));
}

void Accessibility::RefreshWindowTree(HWND hwnd) {
    if (sink_) RefreshTree(NodeOf(hwnd));
}

AccessibleNode* Accessibility::FocusedNode() {
    WindowSystem& ws = WindowSystem::Instance();
    // A dialog gives its first control the focus before it shows: the focus is heard of
    // when the window shows.
    if (!ws.IsVisible(ws.Focus())) return nullptr;
    AccessibleNode* n = NodeOf(ws.Focus());
    return n ? n->FocusedPart() : nullptr;
}

void Accessibility::FocusMayHaveMoved() {
    if (!sink_) return;
    AccessibleNode* now = FocusedNode();
    if (now == g_lastFocus) return;
    // Updated before any event goes out, so a nested call sees the new focus and returns. The old
    // pointer is still usable because Gone clears it when its node dies.
    AccessibleNode* old = std::exchange(g_lastFocus, now);
    if (old) Refresh(old);
    if (now) Refresh(now);
    if (sink_) sink_->FocusChanged(now);
}

void Accessibility::Activated(HWND topLevel, bool active) {
    if (!sink_) return;
    AccessibleNode* n = NodeOf(topLevel);
    if (!n) return;
    // State changes go out ahead of the activation event; a callback may remove the sink, hence
    // the second check.
    Refresh(n);
    if (sink_) sink_->WindowActivated(n, active);
}

void Accessibility::Alert(AccessibleNode* node) {
    if (sink_ && node) sink_->Alert(node);
}

HWND Accessibility::WindowOf(AccessibleNode* node) {
    // Parts chain up to their window in a few steps; the bound only guards a cycle.
    for (int depth = 0; node && depth < 64; ++depth, node = node->Parent())
        if (HWND h = node->Window()) return h;
    return nullptr;
}

bool Accessibility::Operable(AccessibleNode* node) {
    WindowSystem& ws = WindowSystem::Instance();
    HWND hwnd = WindowOf(node);
    if (!hwnd) return false;
    for (const WindowRecord* r = ws.Find(hwnd); r; r = ws.Find(r->parent))
        if (r->destroying || !(r->style & WS_VISIBLE) || (r->style & WS_DISABLED)) return false;
    if (!ws.Find(hwnd)) return false;
    const HWND capture = ws.Capture();
    return !capture || ws.RootOf(capture) == ws.RootOf(hwnd);
}

void Accessibility::Announce(AccessibleNode* node, const std::string& text) {
    if (sink_ && node) sink_->Announcement(node, text);
}

void Accessibility::Gone(AccessibleNode* node) {
    if (!sink_) return;
    if (g_lastFocus == node) g_lastFocus = nullptr;
    auto& seen = SeenNodes();
    seen.erase(node);
    std::vector<std::pair<AccessibleNode*, std::size_t>> removed;
    for (auto& [parent, s] : seen) {
        for (std::size_t i = s.children.size(); i-- > 0;) {
            if (s.children[i] != node) continue;
            s.children.erase(s.children.begin() + static_cast<std::ptrdiff_t>(i));
            removed.emplace_back(parent, i);
        }
    }
    for (const auto& [parent, index] : removed)
        if (sink_) sink_->ChildRemoved(parent, index, node);
    if (!sink_) return;
    sink_->NodeGone(node);
}

AccessibleNode::~AccessibleNode() { Accessibility::Gone(this); }

AccessibleNode* AccessibleNode::ChildAt(std::size_t index) const {
    const std::vector<AccessibleNode*> children = Children();
    return index < children.size() ? children[index] : nullptr;
}

std::ptrdiff_t AccessibleNode::IndexOfChild(const AccessibleNode* child) const {
    const std::vector<AccessibleNode*> children = Children();
    const auto it = std::find(children.begin(), children.end(), child);
    return it == children.end() ? -1 : it - children.begin();
}

// A single ampersand is dropped, even at the end, and a doubled one becomes a literal: "Save &&
// E&xit" gives "Save & Exit".
std::string AccessibleNode::WithoutMnemonic(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}
