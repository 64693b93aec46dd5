#pragma once
// Recording implementations of the control's interfaces for the window-side tests:
// fixed metrics, an owner that logs Ability/Notify calls, and a painter that logs
// every Draw call with the font and clip in effect.

#include "control/PelmoraTabCtrl.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"

#include <set>
#include <string>
#include <vector>

namespace ctrltest {

inline std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Fixed metrics, what 24 x 24 and 16 x 16 pictures and 13-pixel fonts give, so that every
// rectangle can be worked out by hand.
class FixedMetrics : public PelmoraTabCtrl::IRecalc {
public:
    int border = 1, caption = 21, splitter = 6, stripe = 30, bar = 22, buttonWidth = 28, menuButton = 22;

    int GetBorderWidth(PelmoraTabCtrl*, IRecalc*) override { return border; }
    int GetCaptionHeight(PelmoraTabCtrl*, IRecalc*) override { return caption; }
    int GetSplitterHeight(PelmoraTabCtrl*, IRecalc*) override { return splitter; }
    int GetStripeHeight(PelmoraTabCtrl*, IRecalc*) override { return stripe; }
    int GetButtonHeight(PelmoraTabCtrl*, IRecalc*) override { return bar; }
    int GetButtonWidth(PelmoraTabCtrl*, IRecalc*) override { return buttonWidth; }
    int GetMenuButtonWidth(PelmoraTabCtrl*, IRecalc*) override { return menuButton; }
};

// Logs what the control asks of its owner; refuses the items named in `refuse`.
class RecordingOwner : public PelmoraTabCtrl::Ability, public PelmoraTabCtrl::Notify {
public:
    std::vector<std::string> calls;
    std::set<std::string> refuse;

    bool CanSelect(PelmoraTabCtrl*, PelmoraTabCtrl::Item* item) override {
        calls.push_back("CanSelect " + item->text);
        return refuse.count(item->text) == 0;
    }
    void OnSelect(PelmoraTabCtrl* ctrl) override {
        calls.push_back("OnSelect " + (ctrl->GetSelected() ? ctrl->GetSelected()->text : std::string("-")));
    }
    void OnRightButtonUp(PelmoraTabCtrl*, POINT pt) override {
        calls.push_back("OnRightButtonUp " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    void OnMenuButtonClicked(PelmoraTabCtrl*, const RECT* rect) override {
        calls.push_back("OnMenuButtonClicked " + RectText(*rect));
    }
};

// Logs every Draw call as "Name args font=F clip=L,T,R,B", where F names which of the
// control's three fonts is selected ("caption", "stripe", "button") or "other".
class RecordingDraw : public PelmoraTabCtrl::Draw {
public:
    std::vector<std::string> calls;

    void DrawBegin(PelmoraTabCtrl* c, CDC* dc) override { Log(c, dc, "Begin"); }
    void DrawBorder(PelmoraTabCtrl* c, CDC* dc, const RECT* r) override { Log(c, dc, "Border " + RectText(*r)); }
    void DrawCaption(PelmoraTabCtrl* c, CDC* dc, const RECT* r) override {
        Log(c, dc, "Caption " + RectText(*r));
    }
    void DrawWindowsArea(PelmoraTabCtrl* c, CDC* dc, const RECT* r) override {
        Log(c, dc, "WindowsArea " + RectText(*r));
    }
    void DrawSplitter(PelmoraTabCtrl* c, CDC* dc, const RECT* r) override {
        Log(c, dc, "Splitter " + RectText(*r));
    }
    void DrawStripe(PelmoraTabCtrl* c, CDC* dc, PelmoraTabCtrl::Item* item, bool withSeparator) override {
        Log(c, dc, "Stripe " + item->text + (withSeparator ? " sep" : " nosep"));
    }
    void DrawButton(PelmoraTabCtrl* c, CDC* dc, PelmoraTabCtrl::Item* item) override {
        Log(c, dc, "Button " + item->text);
    }
    void DrawButtonBar(PelmoraTabCtrl* c, CDC* dc, const RECT* r) override {
        Log(c, dc, "ButtonBar " + RectText(*r));
    }
    void DrawMenuButton(PelmoraTabCtrl* c, CDC* dc, const RECT* r) override {
        Log(c, dc, "MenuButton " + RectText(*r));
    }
    void DrawEnd(PelmoraTabCtrl* c, CDC* dc) override { Log(c, dc, "End"); }

    // The call names only, without fonts and clips.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.substr(0, c.find(" font=")));
        return out;
    }

private:
    void Log(PelmoraTabCtrl* ctrl, CDC* dc, const std::string& what) {
        calls.push_back(what + " font=" + FontName(ctrl, dc) + " clip=" + ClipText(dc));
    }
    static std::string FontName(PelmoraTabCtrl* ctrl, CDC* dc) {
        CFont* f = dc->GetCurrentFont();
        const HGDIOBJ h = f ? f->GetSafeHandle() : nullptr;
        if (h && h == ctrl->GetCaptionFont()->GetSafeHandle()) return "caption";
        if (h && h == ctrl->GetStripeFont()->GetSafeHandle()) return "stripe";
        if (h && h == ctrl->GetButtonFont()->GetSafeHandle()) return "button";
        return "other";
    }
    static std::string ClipText(CDC* dc) {
        RECT box{};
        dc->GetClipBox(&box);
        return RectText(box);
    }
};

} // namespace ctrltest
