// The demonstration's accessible tree without a bus: what a screen reader finds after the
// first start, and what it hears (in order) of a selection, a splitter step, "Show less"
// and an item hidden through "Item's state", each done through the tree's own actions.

#include "tests/demo/DemoHarness.h"

#include "platform/core/MessageLoop.h"
#include "support/AccessibleRecorder.h"


#include <cmath>
#include <limits>

namespace {

using namespace demo_ids;
using Lines = std::vector<std::string>;
using R = AccessibleRole;
namespace S = AccessibleState;

// Each test hands Run a list of steps. Where an action opens or closes a window, the step posts it
// with Later and ends, a WaitUntil watches for the window, and the next step checks the state and
// the recorded events.
class AccessibleTreeTest : public DemoTest {
protected:
    static AccessibleNode* Pane() { return Accessibility::NodeOf(Ctrl().GetSafeHwnd()); }
    // A miss is recorded as a failure naming the role and the name, but the test goes on and null
    // is returned; Later and the loop over the options check for that before they use the node.
    static AccessibleNode* Node(R role, const std::string& name, AccessibleNode* below = nullptr) {
        AccessibleNode* n = AccessibleRecorder::Find(below, role, name);
        EXPECT_NE(n, nullptr) << AccessibleRecorder::RoleName(role) << " '" << name << "'";
        return n;
    }
    // Returns the first top-level node with the role, or null. The WaitUntil conditions rely on
    // the null to see that an alert, a menu or a tooltip has not come yet or has gone.
    static AccessibleNode* TopLevel(R role) {
        for (AccessibleNode* n : Accessibility::TopLevels())
            if (n->Role() == role) return n;
        return nullptr;
    }
    // What the bridge does with an action from the bus: it runs from the message loop.
    static void Later(AccessibleNode* node, std::size_t action = 0) {
        ASSERT_NE(node, nullptr);
        // Only the pointer is captured, so the node must still exist when the loop reaches the
        // task. The calling step has returned by then, and the following WaitUntil sees the
        // outcome.
        MessageLoop::Instance().PostTask([node, action] { EXPECT_TRUE(node->DoAction(action)); });
    }
    // The size is compared first because s.size() - tail.size() would wrap around for a line
    // shorter than the tail.
    static bool Ends(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    // The events about the pane, the windows and the focus, without the states of the
    // list views, buttons and windows that come and go with them, nor the parts of windows
    // that close.
    Lines PaneEvents() {
        Lines out;
        for (std::string& line : bus.Take()) {
            // rfind(prefix, 0) == 0 asks whether the line starts with the prefix. The quote in
            // "state Menu '" matters: without it the "state MenuItem" lines, which the menu test
            // expects, would be dropped too. A closing box or menu is still reported, since that
            // line starts with "remove application".
            const bool noise = line.rfind("state Table", 0) == 0 || line.rfind("state Dialog", 0) == 0 ||
                               line.rfind("state CheckBox", 0) == 0 || line.rfind("state Alert", 0) == 0 ||
                               line.rfind("state PushButton", 0) == 0 || line.rfind("state Menu '", 0) == 0 ||
                               line.rfind("remove Alert", 0) == 0 || line.rfind("remove Menu", 0) == 0 ||
                               line.rfind("gone ", 0) == 0 || line.rfind("description PageTab", 0) == 0 || Ends(line, " enabled on") || Ends(line, " enabled off") ||
                               Ends(line, " sensitive on") || Ends(line, " sensitive off");
            if (!noise) out.push_back(std::move(line));
        }
        return out;
    }
    // Joins the targets of all relations of this type in their order, separated by commas. A node
    // without such a relation gives an empty string, which is what the table of options expects
    // for controls without a label of their own.
    static std::string Relation(AccessibleNode* node, AccessibleRelationType type) {
        std::string out;
        for (const AccessibleRelation& r : node->Relations())
            if (r.type == type)
                for (AccessibleNode* t : r.targets) {
                    if (!out.empty()) out += ", ";
                    out += AccessibleRecorder::Describe(t);
                }
        return out;
    }

    // Take() hands over the events gathered so far and empties the record, so a test calls it once
    // without using the result to drop what came before the action it measures.
    AccessibleRecorder bus;
};

TEST_F(AccessibleTreeTest, AfterTheFirstStartEveryControlAndPaneItemIsThere) {
    Run({[&] {
        bus.Walk();
        // Must hold before the first element is used below. The main dialog is the only top-level
        // window at this point.
        ASSERT_EQ(Accessibility::TopLevels().size(), 1u);
        AccessibleNode* dialog = Accessibility::TopLevels()[0];
        EXPECT_EQ(AccessibleRecorder::Describe(dialog), "Dialog 'PelmoraTabCtrl'");
        EXPECT_TRUE(dialog->States() & S::Active);
        AccessibleNode* pane = Pane();
        EXPECT_EQ(pane->Parent(), dialog);

        // The pane's children: caption, the eight items in display order, splitter, menu button,
        // the collapse button; the pane says it can collapse.
        const Lines tree = AccessibleRecorder::Tree(pane);
        // Tree indents deeper levels by two spaces, so keeping the lines without an indent leaves
        // the pane's direct children.
        Lines top;
        for (const std::string& line : tree)
            if (line.rfind("  ", 0) != 0) top.push_back(line);
        const std::string shown = "enabled sensitive visible showing";
        // The caption takes index 0, so the tabs start at 1: Mail 1, Calendar 2, Contacts 3, Tasks
        // 4. Later tests use these numbers. Contacts is disabled and therefore lacks "enabled
        // sensitive" although it is visible and showing.
        EXPECT_EQ(top, (Lines{"Label 'Mail' [" + shown + "]",
                              "PageTab 'Mail' [" + shown + " focusable selectable selected]",
                              "PageTab 'Calendar' [" + shown + " focusable selectable]",
                              "PageTab 'Contacts' [visible showing focusable selectable]",
                              "PageTab 'Tasks' [" + shown + " focusable selectable]",
                              "PageTab 'Business Affairs' [" + shown + " focusable selectable]",
                              "PageTab 'Notes' [" + shown + " focusable selectable]",
                              "PageTab 'Folder List' [" + shown + " focusable selectable]",
                              "PageTab 'Shortcuts' [" + shown + " focusable selectable]",
                              "Separator 'Splitter' [" + shown + " horizontal]",
                              "PushButton 'Menu' [" + shown + " focusable]",
                              "PushButton 'Collapse' [" + shown + " focusable]"}));
        // The mask leaves only the three expansion states, so this also proves that Collapsed is
        // off.
        EXPECT_EQ(pane->States() & (S::Expandable | S::Expanded | S::Collapsed), S::Expandable | S::Expanded);

        // A tab lies where its stripe or button is; its content is the item's window.
        for (const char* name : {"Mail", "Contacts", "Shortcuts"}) {
            // The three names cover a selected stripe, a disabled stripe and an item in the button
            // bar.
            AccessibleNode* tab = Node(R::PageTab, name, pane);
            const RECT& r = ItemNamed(name)->rect;
            // The item's rectangle is relative to the control while the node reports screen
            // coordinates, so the corner is converted first; width and height are compared as they
            // are.
            const POINT tl = OnScreen(Ctrl().GetSafeHwnd(), POINT{r.left, r.top});
            const RECT got = tab->ScreenRect();
            EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right - got.left, got.bottom - got.top}),
                      std::vector<LONG>({tl.x, tl.y, r.right - r.left, r.bottom - r.top}))
                << name;
            ASSERT_EQ(tab->Children().size(), 1u);
            // Holds for Contacts and Shortcuts as well, whose windows are not the selected one: a
            // tab keeps its content as its child either way.
            EXPECT_EQ(tab->Children()[0]->Window(), ItemNamed(name)->wnd);
            EXPECT_EQ(tab->Children()[0]->Parent(), tab);
            EXPECT_EQ(tab->ActionNames(), Lines{"click"});
        }
        AccessibleNode* mailList = Node(R::PageTab, "Mail", pane)->Children()[0];
        EXPECT_EQ(AccessibleRecorder::Tree(mailList),
                  (Lines{"TableRow '33333333333' [" + shown + " focusable selectable]",
                         "  TableCell '33333333333' [" + shown + " selectable]",
                         "TableRow '22222222222' [" + shown + " focusable selectable]",
                         "  TableCell '22222222222' [" + shown + " selectable]",
                         "TableRow '11111111111' [" + shown + " focusable selectable]",
                         "  TableCell '11111111111' [" + shown + " selectable]"}));

        const auto value = Node(R::Separator, "Splitter", pane)->Value();
        ASSERT_TRUE(value.has_value());
        // The splitter's value is the number of stripes: six of the eight items now, from none to
        // all.
        EXPECT_EQ(std::vector<double>({value->minimum, value->current, value->maximum}),
                  std::vector<double>({0, 6, 8}));
        EXPECT_EQ(Node(R::PushButton, "Menu", pane)->ActionNames(), Lines{"click"});

        // The option controls, with the labels the dialog's layout gives them.
        struct Option {
            R role;
            const char* name;
            bool checked;
            // The expected LabelledBy targets as Relation writes them; empty means that there is
            // no such relation.
            const char* label;
        };
        const Option options[] = {
            // A radio button's label is its set's panel's.
            {R::RadioButton, "style 1", false, ""},
            {R::RadioButton, "style 2", true, ""},
            {R::RadioButton, "style 4", false, ""},
            {R::RadioButton, "top", true, ""},
            {R::RadioButton, "stripes|buttons|splitter|windows", false, ""},
            {R::RadioButton, "left", false, ""},
            {R::CheckBox, "Show border", true, ""},
            {R::CheckBox, "Hide empty button bar", true, ""},
        };
        for (const Option& o : options) {
            AccessibleNode* n = Node(o.role, o.name, dialog);
            ASSERT_NE(n, nullptr);
            // The comparison with 0 turns the masked bits into a bool, which can then be compared
            // with the expected one.
            EXPECT_EQ((n->States() & S::Checked) != 0, o.checked) << o.name;
            EXPECT_TRUE(n->States() & S::Checkable) << o.name;
            EXPECT_EQ(Relation(n, AccessibleRelationType::LabelledBy), o.label) << o.name;
            EXPECT_EQ(n->ActionNames(), Lines{"click"}) << o.name;
        }
        // Each set of radio buttons is a panel named by its label, and each button names its set.
        AccessibleNode* style2 = Node(R::RadioButton, "style 2", dialog);
        ASSERT_NE(style2->Parent(), nullptr);
        EXPECT_EQ(AccessibleRecorder::Describe(style2->Parent()), "Panel 'Style:'");
        EXPECT_EQ(style2->Parent()->Parent(), dialog);
        // Five lines are the five radio buttons alone: they have no children, and the label that
        // names the panel is not inside it.
        EXPECT_EQ(AccessibleRecorder::Tree(style2->Parent()).size(), 5u);
        // The group lists every button of the set, including the one that was asked.
        EXPECT_EQ(Relation(style2, AccessibleRelationType::MemberOf),
                  "RadioButton 'style 1', RadioButton 'style 2', RadioButton 'style 3', RadioButton 'style 4', "
                  "RadioButton 'style 5'");
        // Indices count from 0, so the second button is 1.
        EXPECT_EQ(style2->Parent()->IndexOfChild(style2), 1);
        EXPECT_EQ(Relation(style2->Parent(), AccessibleRelationType::LabelledBy), "Label 'Style:'");
        EXPECT_EQ(AccessibleRecorder::Describe(Node(R::RadioButton, "left", dialog)->Parent()), "Panel 'Buttons align:'");
        // The pane's page tabs are its logical children, beside the caption and its buttons.
        EXPECT_EQ(Relation(pane, AccessibleRelationType::ParentOf),
                  "PageTab 'Mail', PageTab 'Calendar', PageTab 'Contacts', PageTab 'Tasks', "
                  "PageTab 'Business Affairs', PageTab 'Notes', PageTab 'Folder List', PageTab 'Shortcuts'");
        // The hidden placeholder is nothing a reader meets.
        EXPECT_EQ(AccessibleRecorder::Find(dialog, R::Filler, ""), nullptr);
        // Greyed while the menu button shows.
        EXPECT_FALSE(Node(R::CheckBox, "Hide empty button bar", dialog)->States() & S::Sensitive);
        // The opposite direction of LabelledBy: the label points at the panel it names.
        EXPECT_EQ(Relation(Node(R::Label, "Caption:", dialog), AccessibleRelationType::LabelFor), "Panel 'Caption:'");
    }});
}

// Each message box has to be closed through its own OK button before the next action, since the
// dialog beneath takes no input while a box is open.
TEST_F(AccessibleTreeTest, ClickOnTasksSelectsItAndItsMessageBoxIsAnAlert) {
    Run({[&] {
             bus.Walk();
             bus.Take();
             Later(Node(R::PageTab, "Tasks", Pane()));
         },
         WaitUntil([] { return TopLevel(R::Alert) != nullptr; }),
         [&] {
             // The selection is already complete while the box about it is still open.
             EXPECT_EQ(SelectedText(), "Tasks");
             // The order is the point here: the caption and the tabs change first, then the focus
             // enters the item's window, and only then does the box appear, take the focus and
             // speak its text.
             EXPECT_EQ(PaneEvents(),
                       (Lines{"name Label 'Mail' -> 'Tasks'", "state PageTab 'Mail' selected off",
                              "state PageTab 'Tasks' selected on", "selection PageTabList 'Navigation pane'", "focus Table 'Tasks'",
                              "focus application", "add application 1 Alert 'PelmoraTabCtrl::Notify'",
                              "deactivate Dialog 'PelmoraTabCtrl'", "activate Alert 'PelmoraTabCtrl::Notify'",
                              "focus PushButton 'OK'",
                              "alert Alert 'PelmoraTabCtrl::Notify' 'You selected item: \"Tasks\"'"}));
             AccessibleNode* alert = TopLevel(R::Alert);
             EXPECT_TRUE(alert->States() & S::Modal);
             // Under the box nothing of the dialog takes input, and nothing says it would.
             for (AccessibleNode* n : {Node(R::PageTab, "Tasks", Pane()), Node(R::RadioButton, "style 1"),
                                       Node(R::Separator, "Splitter", Pane())})
                 EXPECT_FALSE(n->States() & (S::Sensitive | S::Enabled)) << AccessibleRecorder::Describe(n);
             EXPECT_TRUE(Node(R::PushButton, "OK", alert)->States() & S::Sensitive);
             Later(Node(R::PushButton, "OK", alert));
         },
         WaitUntil([] { return TopLevel(R::Alert) == nullptr; }),
         [&] {
             // The focus returns to the window of the newly selected item, where it was before the
             // box opened.
             EXPECT_EQ(PaneEvents(), (Lines{"remove application 1 Alert 'PelmoraTabCtrl::Notify'",
                                           "focus Dialog 'PelmoraTabCtrl'", "activate Dialog 'PelmoraTabCtrl'",
                                           "focus Table 'Tasks'"}));
             EXPECT_TRUE(Node(R::RadioButton, "style 1")->States() & S::Sensitive);
             EXPECT_EQ(MessageTexts(), Lines{"PelmoraTabCtrl::Notify: You selected item: \"Tasks\""});
             // Ability's veto holds for the bus too: Calendar answers with a box and stays unselected.
             Later(Node(R::PageTab, "Calendar", Pane()));
         },
         WaitUntil([] { return TopLevel(R::Alert) != nullptr; }),
         [&] { Later(Node(R::PushButton, "OK", TopLevel(R::Alert))); },
         WaitUntil([] { return TopLevel(R::Alert) == nullptr; }),
         [&] {
             EXPECT_EQ(SelectedText(), "Tasks");
             // The filter keeps the lines containing the text. An empty result shows that the
             // refused tab was not reported as selected and then taken back.
             EXPECT_EQ(bus.Take("selected"), Lines{});
             EXPECT_EQ(MessageTexts().back(), "PelmoraTabCtrl::Ability: You can not select this item.");
             // A disabled item cannot be selected through the list either.
             EXPECT_FALSE(Pane()->SelectChild(3)) << "Contacts";
         }});
}

TEST_F(AccessibleTreeTest, SplitterValueMovesItemsAsDragStepsWould) {
    // The rows run one after another on the same control, so each starts from the split the
    // previous one left. Moving a row changes which events it must expect.
    struct Case {
        double value;
        // What SetValue returns. Setting the value already in force is accepted although nothing
        // moves; NaN and the infinities are refused.
        bool accepted;
        int stripes;
        // Empty when the split stays the same, even for an accepted value.
        Lines events;
    };
    // Fractions go to the nearest whole number: 6.6 gives 7 and 0.4 gives 0. The values at and
    // beyond 2^31 need limiting to 0..8 before any conversion to int, which could not hold
    // 2147483648. Where the split is already at that end, no event follows.
    const Case cases[] = {
        // The tabs stay where they are in the list; only the value tells.
        {5, true, 5, {"value Separator 'Splitter' 5"}},
        {5, true, 5, {}},
        {6.6, true, 7, {"value Separator 'Splitter' 7"}},
        {std::nan(""), false, 7, {}},
        // Out of range, to the nearest end.
        {99, true, 8, {"value Separator 'Splitter' 8"}},
        {1e308, true, 8, {}},
        {std::numeric_limits<double>::infinity(), false, 8, {}},
        {-2147483648.0, true, 0, {"value Separator 'Splitter' 0"}},
        {-1e308, true, 0, {}},
        {-std::numeric_limits<double>::infinity(), false, 0, {}},
        {0.4, true, 0, {}},
        {2147483648.0, true, 8, {"value Separator 'Splitter' 8"}},
        {-0.0, true, 0, {"value Separator 'Splitter' 0"}},
    };
    Run({[&] {
        bus.Walk();
        bus.Take();
        AccessibleNode* splitter = Node(R::Separator, "Splitter", Pane());
        EXPECT_EQ(splitter->ValueText(), "6 of 8 items as stripes");
        for (const Case& c : cases) {
            EXPECT_EQ(splitter->SetValue(c.value), c.accepted) << c.value;
            EXPECT_EQ(Ctrl().GetStripeCount(), c.stripes) << c.value;
            EXPECT_EQ(splitter->Value()->current, c.stripes) << c.value;
            // Empties the record on each turn, so a row sees only its own events.
            Lines events = bus.Take();
            // Each tab's description follows the split (checked below): not part of the table.
            std::erase_if(events, [](const std::string& e) { return e.rfind("description PageTab", 0) == 0; });
            EXPECT_EQ(events, c.events) << c.value;
        }
        // The last row left no stripes, so this step changes the split and with it the description
        // of the tabs.
        splitter->SetValue(5);
        EXPECT_EQ(bus.Take("'Tasks'"), Lines{"description PageTab 'Tasks' '5 of 8 items as stripes'"});
        EXPECT_EQ(Node(R::PageTab, "Shortcuts", Pane())->Description(), "5 of 8 items as stripes");
        // The moved item's tab follows it into the button bar.
        splitter->SetValue(6);
        // Folder List is the seventh item. With six stripes it is the first one in the button bar,
        // and its rectangle is read again because the layout has changed.
        const RECT& r = ItemNamed("Folder List")->rect;
        EXPECT_EQ(Node(R::PageTab, "Folder List", Pane())->ScreenRect().top,
                  OnScreen(Ctrl().GetSafeHwnd(), POINT{r.left, r.top}).y);
        EXPECT_TRUE(ItemNamed("Folder List")->inButtonBar);
        // Without an active splitter nothing can be dragged, from the bus neither.
        Node(R::CheckBox, "Active splitter")->DoAction(0);
        // Confirms that the click switched the option off, so that the refusal below has this
        // cause.
        EXPECT_FALSE(Ctrl().GetActiveSplitter());
        // Refused with false, unlike a value that is merely out of range, and the split stays at
        // the six set above.
        EXPECT_FALSE(splitter->SetValue(3));
        EXPECT_EQ(Ctrl().GetStripeCount(), 6);
    }});
}

TEST_F(AccessibleTreeTest, ShowLessFromTheMenuMovesTheLastStripe) {
    Run({[&] {
             bus.Walk();
             bus.Take();
             Later(Node(R::PushButton, "Menu", Pane()));
         },
         WaitUntil([] { return TopLevel(R::Menu) != nullptr; }),
         [&] {
             AccessibleNode* menu = TopLevel(R::Menu);
             EXPECT_EQ(AccessibleRecorder::Tree(menu),
                       (Lines{"MenuItem 'Show more' [enabled sensitive visible showing focusable selectable]",
                              "MenuItem 'Show less' [enabled sensitive visible showing focusable selectable]",
                              "MenuItem 'Item's state...' [enabled sensitive visible showing focusable selectable]"}));
             // Opening the menu puts the focus on the menu itself; no entry is focused until one
             // is chosen.
             EXPECT_EQ(PaneEvents(), (Lines{"add application 1 Menu 'PelmoraTabCtrl'", "focus Menu 'PelmoraTabCtrl'"}));
             Later(Node(R::MenuItem, "Show less", menu));
         },
         WaitUntil([] { return TopLevel(R::Menu) == nullptr; }),
         [&] {
             // The entry is focused and selected before the menu goes, the focus then returns to
             // the control that had it, and the splitter's new value comes last, after the menu
             // has closed.
             EXPECT_EQ(PaneEvents(), (Lines{"state MenuItem 'Show less' focused on",
                                           "state MenuItem 'Show less' selected on", "selection Menu 'PelmoraTabCtrl'",
                                           "focus MenuItem 'Show less'", "remove application 1 Menu 'PelmoraTabCtrl'",
                                           "focus CheckBox 'Show border'", "value Separator 'Splitter' 5"}));
             // One less than the six stripes of the first start.
             EXPECT_EQ(Ctrl().GetStripeCount(), 5);
         }});
}

TEST_F(AccessibleTreeTest, HidingAnItemThroughItemsStateRemovesItsTab) {
    Run({[&] {
             bus.Walk();
             Later(Node(R::PushButton, "Menu", Pane()));
         },
         WaitUntil([] { return TopLevel(R::Menu) != nullptr; }),
         [&] { Later(Node(R::MenuItem, "Item's state...", TopLevel(R::Menu))); },
         WaitUntil([] { return OpenManageDialog() != nullptr; }),
         [&] {
             // Drops what the menu and the opening dialog reported, so that the checks below see
             // only the toggle and its consequences.
             bus.Take();
             AccessibleNode* manage = Accessibility::NodeOf(OpenManageDialog()->GetSafeHwnd());
             EXPECT_EQ(AccessibleRecorder::Describe(manage), "Dialog 'Item's state'");
             EXPECT_TRUE(manage->States() & S::Modal);
             EXPECT_FALSE(Accessibility::TopLevels()[0]->States() & S::Modal) << "the main dialog has no owner";
             EXPECT_NE(AccessibleRecorder::Find(manage, R::Table, "Items"), nullptr);
             AccessibleNode* tasks = Node(R::TableRow, "Tasks", manage);
             ASSERT_NE(tasks, nullptr);
             // Both bits are expected: the row can be checked, and it is checked because Tasks is
             // shown at this point.
             EXPECT_EQ(tasks->States() & (S::Checkable | S::Checked), S::Checkable | S::Checked);
             EXPECT_TRUE(Node(R::TableRow, "Mail", manage)->States() & S::Selected);
             EXPECT_EQ(tasks->ActionNames(), Lines{"toggle"});
             // Called directly rather than through Later, because the dialog stays open and the
             // event is read in the next statement.
             EXPECT_TRUE(tasks->DoAction(0));
             EXPECT_EQ(bus.Take("TableRow"), Lines{"state TableRow 'Tasks' checked off"});
             Later(Node(R::PushButton, "OK", manage));
         },
         WaitUntil([] { return OpenManageDialog() == nullptr; }),
         [&] {
             EXPECT_FALSE(ItemNamed("Tasks")->visible);
             // Index 4 is the caption plus Mail, Calendar and Contacts before it. The unfiltered
             // record is used because PaneEvents leaves out the "gone" lines.
             EXPECT_EQ(bus.Take("PageTab 'Tasks'"),
                       (Lines{"remove PageTabList 'Navigation pane' 4 PageTab 'Tasks'", "gone PageTab 'Tasks'"}));
             // The tab is taken out of the tree, not just marked as hidden.
             EXPECT_EQ(AccessibleRecorder::Find(Pane(), R::PageTab, "Tasks"), nullptr);
         }});
}

TEST_F(AccessibleTreeTest, ReorderedItemsAreReportedWhereTheyWentAndCame) {
    Run({[&] {
        bus.Walk();
        bus.Take();
        // Tasks goes first: one tab went and came; the ones it passed stayed.
        std::vector<Item*> order;
        for (const char* name : {"Tasks", "Mail", "Calendar", "Contacts", "Business Affairs", "Notes", "Folder List",
                                 "Shortcuts"})
            order.push_back(ItemNamed(name));
        // The list names all eight items, each once, with only Tasks out of its former place.
        ASSERT_TRUE(Ctrl().SetItemOrder(order));
        Ctrl().Update();
        // Tasks leaves index 4 and returns at 1, right behind the caption at 0. Removing and
        // adding every tab would make a reader announce the whole list again.
        EXPECT_EQ(bus.Take("PageTabList"),
                  (Lines{"remove PageTabList 'Navigation pane' 4 PageTab 'Tasks'", "add PageTabList 'Navigation pane' 1 PageTab 'Tasks'"}));
        EXPECT_EQ(Pane()->Children()[1], Node(R::PageTab, "Tasks", Pane()));
    }});
}

TEST_F(AccessibleTreeTest, AButtonsTooltipIsAToolTipNamedByItsText) {
    Run({[&] {
             bus.Walk();
             // Buttons without their text get tooltips.
             EXPECT_TRUE(Node(R::CheckBox, "Show button text")->DoAction(0));
             // Makes sure the click took effect, since the tooltip expected below depends on the
             // text being off.
             EXPECT_FALSE(Ctrl().GetShowButtonText());
             bus.Take();
             // Folder List is the seventh item and, with six stripes, lies in the button bar,
             // where tooltips are given.
             screen->MoveMouse(ItemPoint("Folder List"));
         },
         WaitUntil([&] {
             // The condition drives the screen forward itself on each check instead of only
             // watching, so the tooltip can come up while the test waits.
             screen->Advance(100);
             return TopLevel(R::ToolTip) != nullptr;
         }),
         [&] {
             EXPECT_EQ(AccessibleRecorder::Describe(TopLevel(R::ToolTip)), "ToolTip 'Folder List'");
             EXPECT_EQ(bus.Take("application"), Lines{"add application 1 ToolTip 'Folder List'"});
             // Moving the mouse off the button to another control is what takes the tooltip away.
             screen->MoveMouse(ControlPoint(kShowBorder));
         },
         WaitUntil([&] {
             screen->Advance(100);
             return TopLevel(R::ToolTip) == nullptr;
         }),
         [&] { EXPECT_EQ(bus.Take("application"), Lines{"remove application 1 ToolTip 'Folder List'"}); }});
}

TEST_F(AccessibleTreeTest, TheFocusedTabIsTheControlsFocusElementWhileItHasTheFocus) {
    Run({[&] {
        bus.Walk();
        Ctrl().SetFocus();
        // The pane's window has the focus, but the node reported is the tab inside it.
        EXPECT_EQ(AccessibleRecorder::Describe(Accessibility::FocusedNode()), "PageTab 'Mail'");
        bus.Take();
        ASSERT_TRUE(Ctrl().SetFocusElement(ItemNamed("Tasks")));
        // Nothing else changes: a reader hears the new tab, not its description again.
        EXPECT_EQ(bus.Take(), (Lines{"state PageTab 'Mail' focused off", "state PageTab 'Tasks' focused on",
                                     "focus PageTab 'Tasks'"}));
        // The focus element need not be an item; the menu button is named by its hit code.
        ASSERT_TRUE(Ctrl().SetFocusElement(PelmoraTabCtrl::HitMenuButton));
        // The trailing space in the filter keeps out the "focused on" and "focused off" lines and
        // leaves only the moves of the focus.
        EXPECT_EQ(bus.Take("focus "), Lines{"focus PushButton 'Menu'"});
        // Elsewhere, the element is kept but has no focus to show.
        ::SetFocus(MainDialog()->GetDlgItem(kShowBorder)->GetSafeHwnd());
        // The menu button's node must drop the state as soon as the window loses the focus, or a
        // reader would find two focused controls.
        EXPECT_FALSE(Node(R::PushButton, "Menu", Pane())->States() & S::Focused);
        EXPECT_EQ(bus.Take("focus "), Lines{"focus CheckBox 'Show border'"});
    }});
}

} // namespace
