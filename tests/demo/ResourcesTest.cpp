// The resources the program embeds, read back the way the dialogs and the control read
// them: the templates must carry exactly the styles and controls the program relies on.

#include "demo/ResourceIds.h"
#include "platform/core/Messages.h"
#include "platform/res/CursorResource.h"
#include "platform/res/ResourceStore.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/DialogTemplate.h"
#include "platform/widgets/MenuTemplate.h"

#include <gtest/gtest.h>

namespace {

using namespace demo_ids;

// Flattens a control to one line, so a whole template compares as a list of strings and a mismatch
// prints readably. The first radio button gives 300 Button "style 1" group tab. Only these two
// style bits show; button types, borders and positions are left out and need checks of their own.
std::string Describe(const DialogTemplate::Control& c) {
    return std::to_string(c.id) + " " + c.className + " \"" + c.text + "\"" +
           ((c.style & WS_GROUP) ? " group" : "") + ((c.style & WS_TABSTOP) ? " tab" : "");
}

TEST(DemoResources, MainDialogTemplate) {
    std::string error;
    const auto t = DialogTemplate::Load(AfxGetResourceHandle(), kMainDialog, &error);
    // Fatal, unlike the checks below, because they all dereference t; the loader's error text goes
    // into the failure message.
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->caption, "PelmoraTabCtrl");
    // Template sizes and positions are in dialog units, which scale with the dialog's font, not in
    // pixels.
    EXPECT_EQ(t->cx, 337);
    EXPECT_EQ(t->cy, 300);
    EXPECT_EQ(t->style, 0x90CC0048u);
    EXPECT_EQ(t->exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(t->fontPoints, 8);
    EXPECT_EQ(t->fontFace, "MS Shell Dlg");

    // Order counts as much as content: Tab follows template order, and a group runs from one
    // WS_GROUP control to the next. So button 319 must stand right after 303 to belong with the
    // other styles, despite its later id.
    std::vector<std::string> controls;
    for (const auto& c : t->controls)
        controls.push_back(Describe(c));
    // Each radio group is one tab stop; the check boxes start a group of their own.
    const std::vector<std::string> expected = {
        "160 Static \"\"",
        "300 Button \"style 1\" group tab", "301 Button \"style 2\"", "302 Button \"style 3\"",
        "303 Button \"style 4\"", "319 Button \"style 5\"",
        "304 Button \"hidden\" group tab", "305 Button \"top\"", "306 Button \"bottom\"",
        "307 Button \"windows|splitter|stripes|buttons\" group tab",
        "308 Button \"windows|splitter|buttons|stripes\"",
        "309 Button \"buttons|stripes|splitter|windows\"",
        "310 Button \"stripes|buttons|splitter|windows\"",
        "311 Button \"right\" group tab", "312 Button \"left\"",
        "313 Button \"Show border\" group tab", "314 Button \"Active splitter\" tab",
        "315 Button \"Show button text\" tab", "316 Button \"Show button separators\" tab",
        "317 Button \"Show menu button\" tab", "318 Button \"Hide empty button bar\" tab",
        "-1 Static \"Style:\" group", "-1 Static \"Caption:\" group",
        "-1 Static \"Layout (from top to bottom):\" group", "-1 Static \"Buttons align:\" group",
    };
    EXPECT_EQ(controls, expected);
    for (const auto& c : t->controls) {
        // Style 5 is named apart because its id, 319, lies beyond the check boxes' 313 to 318. The
        // statics, 160 and -1, match neither branch.
        if ((c.id >= kStyle1 && c.id <= kAlignLeft) || c.id == kStyle5) {
            // The button type is a number in the low bits, not a set of flags, so it is masked out
            // and compared whole. Testing single bits could confuse types that share some.
            EXPECT_EQ(c.style & BS_TYPEMASK, BS_AUTORADIOBUTTON) << c.id;
        } else if (c.id >= kShowBorder && c.id <= kHideEmptyButtonBar) {
            EXPECT_EQ(c.style & BS_TYPEMASK, BS_AUTOCHECKBOX) << c.id;
        }
    }
    EXPECT_EQ(t->controls.front().style & SS_TYPEMASK, SS_BLACKRECT);
    EXPECT_EQ(t->controls.front().x, 143);
    EXPECT_EQ(t->controls.front().y, 4);
}

TEST(DemoResources, ItemsStateDialogTemplate) {
    std::string error;
    const auto t = DialogTemplate::Load(AfxGetResourceHandle(), kManageDialog, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->caption, "Item's state");
    EXPECT_EQ(t->style, 0x80C800C0u);
    EXPECT_EQ(t->exStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(t->fontFace, "Tahoma");
    EXPECT_EQ(t->fontWeight, 400);
    EXPECT_EQ(t->fontCharset, 204);
    std::vector<std::string> controls;
    for (const auto& c : t->controls)
        controls.push_back(Describe(c));
    // The checks below index into this order: 0 is Cancel, 1 is OK, 5 is the list.
    EXPECT_EQ(controls, (std::vector<std::string>{
                            "2 Button \"Cancel\" tab", "1 Button \"OK\" tab", "412 Button \"Up\" tab",
                            "413 Button \"Down\" tab", "414 Button \"Reset\" tab",
                            "411 SysListView32 \"\" tab"}));
    // Cancel, not OK, carries the default button style.
    EXPECT_EQ(t->controls[0].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(t->controls[1].style & BS_TYPEMASK, BS_PUSHBUTTON);
    // The low 16 bits hold the styles particular to the control's class; WS_BORDER lies above them
    // and so is tested separately.
    EXPECT_EQ(t->controls[5].style & 0xFFFF, 0x080Du);
    EXPECT_TRUE(t->controls[5].style & WS_BORDER);
}

TEST(DemoResources, PopupMenuStripsAndCursor) {
    const auto menu = MenuTemplate::Load(AfxGetResourceHandle(), kPopupMenu);
    ASSERT_TRUE(menu);
    // Fatal, since entries[0] is read next. The commands hang under this one popup entry.
    ASSERT_EQ(menu->entries.size(), 1u);
    const auto& popup = menu->entries[0];
    EXPECT_EQ(popup.kind, MenuTemplate::Kind::Popup);
    std::vector<std::string> commands;
    for (const auto& e : popup.children)
        commands.push_back(std::to_string(e.id) + " " + e.text + (e.grayed ? " greyed" : ""));
    // No string ends in "greyed", so this also requires each command to be enabled in the
    // template.
    EXPECT_EQ(commands, (std::vector<std::string>{"401 Show more", "402 Show less", "403 Item's state..."}));

    // Looks only for each resource's presence under the custom type name "PNG"; the images are not
    // decoded.
    for (int id : {200, 201, 202, 203})
        EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(id), "PNG"), nullptr) << id;
    const auto cursor = LoadCursorResource(AfxGetResourceHandle(), 204);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->width, 32);
    EXPECT_EQ(cursor->height, 32);
    EXPECT_EQ(cursor->hotSpot.x, 15);
    EXPECT_EQ(cursor->hotSpot.y, 15);
}

} // namespace
