// Saving and restoring the user's arrangement (order, visibility, stripes/buttons and
// selection) as one raw value in the application's profile.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlPrivate.h"
#include "control/StateValue.h"

#include "platform/app/CWinApp.h"
#include "platform/core/WindowApi.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr const char* StateSection = "PelmoraTabCtrl";
constexpr const char* StateEntry = "State";
// Beside the arrangement, only for a collapsible pane: 1 collapsed, 0 expanded.
constexpr const char* CollapsedEntry = "Collapsed";

} // namespace

bool PelmoraTabCtrl::SaveState(CWinApp* app) {
    if (!app) return false;
    const Private& p = *priv_;
    std::vector<std::uint8_t> bytes;
    try {
        StateValue value;
        value.selectedIndex = p.selected ? GetItemIndex(p.selected) : -1;
        value.entries.reserve(p.items.size());
        for (const auto& item : p.items)
            value.entries.push_back({::GetDlgCtrlID(item->wnd), item->inButtonBar, item->visible});
        bytes = value.Encode();
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!app->WriteProfileBinary(StateSection, StateEntry, bytes.data(), static_cast<UINT>(bytes.size())))
        return false;
    return !p.collapsible || app->WriteProfileInt(StateSection, CollapsedEntry, p.collapsed ? 1 : 0) != FALSE;
}

// The whole value is checked before anything is touched: a value that names an
// unknown item, names one twice or leaves one out would lose or double items, and a
// half-applied value would hide items the user never hid.
bool PelmoraTabCtrl::LoadState(CWinApp* app) {
    if (!app) return false;
    Private& p = *priv_;

    BYTE* raw = nullptr;
    UINT size = 0;
    if (!app->GetProfileBinary(StateSection, StateEntry, &raw, &size)) {
        delete[] raw;
        return false;
    }
    const std::unique_ptr<BYTE[]> owned(raw);
    if (!raw && size > 0) return false;

    try {
        const auto value = StateValue::Decode(std::span<const std::uint8_t>(raw, raw ? size : 0));
        if (!value || value->entries.size() != p.items.size()) return false;

        // Items by window id, looked up once each: a search per entry would make loading
        // quadratic in the item count. Among equal ids the first in display order answers,
        // as FindItemByWindowId does.
        std::vector<std::pair<int, Item*>> byId;
        byId.reserve(p.items.size());
        for (const auto& it : p.items)
            if (::IsWindow(it->wnd)) byId.emplace_back(::GetDlgCtrlID(it->wnd), it.get());
        std::stable_sort(byId.begin(), byId.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<bool> taken(byId.size(), false);

        std::vector<Item*> order;
        order.reserve(value->entries.size());
        for (const StateValue::Entry& entry : value->entries) {
            const auto found = std::lower_bound(byId.begin(), byId.end(), entry.id,
                                                [](const auto& a, int id) { return a.first < id; });
            if (found == byId.end() || found->first != entry.id) return false;
            const auto slot = static_cast<std::size_t>(found - byId.begin());
            if (taken[slot]) return false;
            taken[slot] = true;
            order.push_back(found->second);
        }

        if (p.selected && p.selected->wnd) ::ShowWindow(p.selected->wnd, SW_HIDE);
        ++p.itemsSerial;
        for (std::size_t k = 0; k < order.size(); ++k) {
            order[k]->inButtonBar = value->entries[k].inButtonBar;
            order[k]->visible = value->entries[k].visible;
        }
        SetItemOrder(order);
        p.selected = value->selectedIndex >= 0 ? order[static_cast<std::size_t>(value->selectedIndex)] : nullptr;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Anything but exactly 1 (a missing entry gives the -1 asked for) means expanded.
    if (p.collapsible) {
        const bool collapsed = static_cast<int>(app->GetProfileInt(StateSection, CollapsedEntry, -1)) == 1;
        if (collapsed != p.collapsed) {
            const HWND self = GetSafeHwnd();
            SetCollapsed(collapsed);
            if (!::IsWindow(self)) return true;
        }
    }
    p.Recalc();
    InvalidateRect(nullptr, FALSE);
    return true;
}
