/*
 * Fills the demo pane from one constant table. An index selects the same entry in AddItem and
 * FillList, so an item and its list view agree as long as the caller passes both the same index.
 * The table holds the English texts, and App::Tr translates them at each use.
 */
#include "demo/DemoPaneRecipe.h"

#include "demo/App.h"

#include "platform/widgets/CListCtrl.h"
#include "platform/widgets/ControlConstants.h"

#include <cstring>

namespace {
// Marks a text for the demo's catalog; it is translated where it is shown.
constexpr const char* N_(const char* english) { return english; }
}  // namespace

// A picture cell is not the item's index: Business Affairs has none, so Notes at index 5 uses cell
// 4. Dialog recognises Calendar, Tasks and Notes by their translated texts, so renaming one here
// needs the same change there.
const DemoPaneRecipe::ItemSpec DemoPaneRecipe::Items[ItemCount] = {
    {N_("Mail"), 0, 0, false},     {N_("Calendar"), 1, 1, false},         {N_("Contacts"), 2, 2, true},
    {N_("Tasks"), 3, 3, false},    {N_("Business Affairs"), -1, -1, false}, {N_("Notes"), 4, 4, false},
    {N_("Folder List"), 5, 5, false}, {N_("Shortcuts"), 6, 6, false},
};

LOGFONT DemoPaneRecipe::Font(LONG weight) {
    LOGFONT lf{};
    // A negative height asks for the character height, without the internal leading.
    lf.lfHeight = -11;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_DONTCARE;
    // The copy leaves the last byte of the zeroed struct alone, so the name stays terminated.
    std::strncpy(lf.lfFaceName, "Tahoma", sizeof lf.lfFaceName - 1);
    return lf;
}

void DemoPaneRecipe::ApplyLooks(PelmoraTabCtrl& ctrl) {
    ctrl.LoadLargeImages();
    ctrl.LoadSmallImages();
    const LOGFONT normal = Font(FW_NORMAL);
    const LOGFONT bold = Font(FW_BOLD);
    ctrl.SetCaptionFont(&bold);
    ctrl.SetStripeFont(&bold);
    ctrl.SetButtonFont(&normal);
}

PelmoraTabCtrl::Item* DemoPaneRecipe::AddItem(PelmoraTabCtrl& ctrl, int index, HWND wnd) {
    if (index < 0 || index >= ItemCount) return nullptr;
    const ItemSpec& spec = Items[index];
    PelmoraTabCtrl::Item* item = ctrl.AddItem(wnd, App::Tr(spec.text), spec.image, spec.imageSmall);
    if (item) item->disabled = spec.disabled;
    return item;
}

bool DemoPaneRecipe::FillList(CListCtrl& list, int index) {
    if (index < 0 || index >= ItemCount) return false;
    // The column goes in first; if that fails, no rows are added.
    if (list.InsertColumn(0, App::Tr(Items[index].text), LVCFMT_LEFT, 100) < 0) return false;
    // Each row goes in at the top, so they read 3, 2, 1 from the top.
    if (index == 0)
        for (const char* row : {"11111111111", "22222222222", "33333333333"}) list.InsertItem(0, row);
    return true;
}
