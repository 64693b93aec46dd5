#pragma once
// LoadState on arbitrary stored bytes against a control with eight items whose windows
// have the ids 100..107, one of them disabled, as in the demo. Shared by the fuzzer
// entry and the ordinary tests. Every input starts from the same arrangement, so a
// failure replays exactly.

#include "tests/control/CtrlWindowHarness.h"
#include "tests/control/TestProfile.h"

#include "control/StateValue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ctrltest {

class LoadStateFuzzer {
public:
    LoadStateFuzzer() {
        // A start with something of each kind: a disabled item (as "Contacts" in the
        // demo), a hidden stripe, a button, a hidden button and a selection that is not
        // the first item.
        harness_.Item(2)->disabled = true;
        harness_.Item(3)->visible = false;
        harness_.Item(6)->inButtonBar = true;
        harness_.Item(7)->inButtonBar = true;
        harness_.Item(7)->visible = false;
        harness_.ctrl.SelectItem(harness_.Item(4));
        harness_.ctrl.Update();
        harness_.ctrl.SaveState(&profile_.app);
        baseline_ = profile_.Read();
        harness_.ctrl.LoadState(&profile_.app);
        start_ = Arrangement::Of(harness_.ctrl);
    }

    // False when an invariant broke: items lost, doubled or changed by a refused value,
    // an accepted value not applied as it decodes, or a saved value that does not load
    // back to the same arrangement.
    bool Check(const std::uint8_t* data, std::size_t size) {
        PelmoraTabCtrl& ctrl = harness_.ctrl;
        // A refused value leaves the start arrangement in place: no need to load it again.
        if (!atStart_) {
            profile_.Write(baseline_);
            if (!ctrl.LoadState(&profile_.app)) return false;
            atStart_ = true;
        }
        const Arrangement& before = start_;

        const std::vector<std::uint8_t> bytes(data, data + size);
        profile_.Write(bytes);
        if (!ctrl.LoadState(&profile_.app)) return Arrangement::Of(ctrl) == before;
        atStart_ = false;

        const Arrangement loaded = Arrangement::Of(ctrl);
        if (!loaded.IsPermutationOf(before)) return false;
        // What was accepted is what the value itself says, after the layout's rules.
        const auto decoded = StateValue::Decode(bytes);
        if (!decoded || loaded != Arrangement::Expected(*decoded, before)) return false;
        // Saving again and loading that, from the start arrangement, gives the same.
        if (!ctrl.SaveState(&profile_.app)) return false;
        const std::vector<std::uint8_t> resaved = profile_.Read();
        profile_.Write(baseline_);
        if (!ctrl.LoadState(&profile_.app)) return false;
        profile_.Write(resaved);
        return ctrl.LoadState(&profile_.app) && Arrangement::Of(ctrl) == loaded;
    }

    const std::vector<std::uint8_t>& Baseline() const { return baseline_; }

private:
    struct Arrangement {
        std::vector<PelmoraTabCtrl::Item*> items;
        std::vector<int> flags; // inButtonBar * 4 + visible * 2 + disabled
        std::vector<HWND> windows;
        std::vector<bool> shown;
        PelmoraTabCtrl::Item* selected = nullptr;

        static Arrangement Of(PelmoraTabCtrl& ctrl) {
            Arrangement a;
            for (int i = 0; i < ctrl.GetItemCount(); ++i) {
                PelmoraTabCtrl::Item* item = ctrl.GetItem(static_cast<unsigned>(i));
                a.items.push_back(item);
                a.flags.push_back(item->inButtonBar * 4 + item->visible * 2 + item->disabled);
                a.windows.push_back(item->wnd);
                a.shown.push_back(::IsWindowVisible(item->wnd) != FALSE);
            }
            a.selected = ctrl.GetSelected();
            return a;
        }
        // The arrangement `value` describes, applied to the items of `start`: the stored
        // order and flags, every item behind the first shown button a button and hidden
        // items before it stripes (the layout's normalising), and the stored selection
        // unless it is hidden or disabled, when the first selectable item takes it; only
        // the selection's window is shown.
        static Arrangement Expected(const StateValue& value, const Arrangement& start) {
            Arrangement e;
            bool inBar = false;
            for (const StateValue::Entry& entry : value.entries) {
                PelmoraTabCtrl::Item* item = nullptr;
                for (std::size_t k = 0; k < start.items.size() && !item; ++k)
                    if (::GetDlgCtrlID(start.windows[k]) == entry.id) item = start.items[k];
                if (!item) return e;
                bool button = entry.inButtonBar;
                if (inBar)
                    button = true;
                else if (!entry.visible)
                    button = false;
                else if (button)
                    inBar = true;
                e.items.push_back(item);
                e.flags.push_back(button * 4 + entry.visible * 2 + item->disabled);
                e.windows.push_back(item->wnd);
            }
            const auto selectable = [&](std::size_t k) { return (e.flags[k] & 2) && !(e.flags[k] & 1); };
            std::size_t chosen = e.items.size();
            if (value.selectedIndex >= 0 && selectable(static_cast<std::size_t>(value.selectedIndex)))
                chosen = static_cast<std::size_t>(value.selectedIndex);
            for (std::size_t k = 0; k < e.items.size() && chosen == e.items.size(); ++k)
                if (selectable(k)) chosen = k;
            if (chosen < e.items.size()) e.selected = e.items[chosen];
            for (std::size_t k = 0; k < e.items.size(); ++k) e.shown.push_back(k == chosen);
            return e;
        }
        bool IsPermutationOf(const Arrangement& other) const {
            auto mine = items, theirs = other.items;
            std::sort(mine.begin(), mine.end());
            std::sort(theirs.begin(), theirs.end());
            if (mine != theirs || std::adjacent_find(mine.begin(), mine.end()) != mine.end()) return false;
            // Each item keeps its own window.
            for (std::size_t k = 0; k < items.size(); ++k) {
                const auto at = std::find(other.items.begin(), other.items.end(), items[k]);
                if (other.windows[static_cast<std::size_t>(at - other.items.begin())] != windows[k]) return false;
            }
            return selected == nullptr || std::find(items.begin(), items.end(), selected) != items.end();
        }
        friend bool operator==(const Arrangement&, const Arrangement&) = default;
    };

    CtrlWindowHarness harness_{8, 6};
    TestProfile profile_;
    std::vector<std::uint8_t> baseline_;
    Arrangement start_;     // the arrangement the baseline loads to
    bool atStart_ = false;  // the control holds it now
};

} // namespace ctrltest
