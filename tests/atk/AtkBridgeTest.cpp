// The demonstration's objects as the AT-SPI bridge calls them, through ATK's own entry points
// and without a bus: what a hostile or careless client on the bus can send (any coordinate,
// index or value) never harms the program, and an assistive action obeys the same modal
// rules as the mouse and keyboard.

#include "platform/atk/AtkEventQueue.h"
#include "platform/atk/AtkObjectRegistry.h"
#include "platform/core/Accessibility.h"
#include "tests/demo/DemoHarness.h"
#include "support/ScopedEnvVar.h"

#include <atk/atk.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace demo_ids;

// Objects found in a walk, each with a reference held until the walk is dropped.
class Walk {
public:
    // Records the objects depth first, each parent before its children, so the root is always
    // objects[0] and the list is never empty. The root must not be null, since Visit takes a
    // reference to it at once.
    explicit Walk(AtkObject* root) { Visit(root, 0); }
    // Pointers handed out by Find are borrowed from this list, so they may dangle once the walk
    // ends. Each test step therefore makes a walk of its own instead of keeping objects from an
    // earlier step.
    ~Walk() {
        for (AtkObject* o : objects) g_object_unref(o);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Returns the first match in walk order, or null. An empty name matches any object of the
    // role, which helps where the name is itself under test or doesn't matter.
    AtkObject* Find(AtkRole role, const std::string& name) const {
        for (AtkObject* o : objects)
            if (atk_object_get_role(o) == role && (name.empty() || Name(o) == name)) return o;
        return nullptr;
    }
    static std::string Name(AtkObject* o) {
        // ATK may answer null for an object without a name, and a std::string must not be built
        // from null.
        const gchar* n = atk_object_get_name(o);
        return n ? n : "";
    }

    std::vector<AtkObject*> objects;

private:
    void Visit(AtkObject* o, int depth) {
        // The list takes its own reference here, apart from the one the caller holds, which is why
        // the loop below can release the child as soon as its visit returns.
        objects.push_back(ATK_OBJECT(g_object_ref(o)));
        // Bounds the recursion should the tree ever lead back into itself. With the root at depth
        // 0, an object at depth 13 is still recorded but its children are not asked for.
        if (depth > 12) return;
        const gint n = atk_object_get_n_accessible_children(o);
        for (gint i = 0; i < n; ++i)
            if (AtkObject* child = atk_object_ref_accessible_child(o, i)) {
                Visit(child, depth + 1);
                g_object_unref(child);
            }
    }
};

// Connects the demonstration to ATK without a bus: what the program announces goes to `events`,
// and the objects are reached from the registry's root. Tests pass Run a list of steps, with
// WaitUntil between them where a window has to open or close first.
class AtkBridgeTest : public DemoTest {
protected:
    // The sink is set before the registry starts, so whatever is announced from the start onward
    // already has a place to go.
    void SetUp() override {
        DemoTest::SetUp();
        Accessibility::SetSink(&events);
        AtkObjectRegistry::Instance().Start("pelmora-test");
    }
    // Undoes SetUp in reverse. The sink goes first so that nothing new can reach `events`; what is
    // still queued is then dropped before the registry stops, and the base class ends last.
    void TearDown() override {
        Accessibility::SetSink(nullptr);
        events.Drop();
        AtkObjectRegistry::Instance().Stop();
        DemoTest::TearDown();
    }
    static AtkObject* Root() { return AtkObjectRegistry::Instance().Root(); }
    static bool Selected(AtkObject* o) {
        AtkStateSet* set = atk_object_ref_state_set(o);
        const bool on = atk_state_set_contains_state(set, ATK_STATE_SELECTED);
        g_object_unref(set);
        return on;
    }
    // The state set comes back as a new reference, which has to be released after the one question
    // is asked.
    static bool Sensitive(AtkObject* o) {
        AtkStateSet* set = atk_object_ref_state_set(o);
        const bool on = atk_state_set_contains_state(set, ATK_STATE_SENSITIVE);
        g_object_unref(set);
        return on;
    }
    // Asks for the object's first action. Null and objects without the Action interface give
    // FALSE, so the result of Find can be passed straight in. TRUE means the request was taken;
    // its effect may come later, as the message box test shows.
    static gboolean Click(AtkObject* o) { return o && ATK_IS_ACTION(o) ? atk_action_do_action(ATK_ACTION(o), 0) : FALSE; }
    // A step that presses Escape until only the main dialog is left.
    Step CloseEverythingButTheDialog() {
        // Sends one Escape per check and reports false, so the count of top-level windows is
        // looked at afresh before another key is sent.
        return WaitUntil([this] {
            if (Accessibility::TopLevels().size() <= 1) return true;
            screen->Key(VK_ESCAPE);
            return false;
        });
    }

    AtkEventQueue events;
};

// Random calls on every object the bus can reach, with the arguments a client could send:
// extreme and negative coordinates, indices past either end, unknown coordinate types,
// values out of range and not numbers. Actions run (boxes open, options change, items hide
// through "Item's state"), so later rounds meet a changed tree, modal windows and objects
// whose parts are gone. Whatever happens, nothing crashes (the sanitizer build checks the
// arithmetic too), and the pane keeps every item exactly once.
TEST_F(AtkBridgeTest, RandomCallsOnEveryEntryPointLeaveTheProgramWhole) {
    // The seed is fixed so that a failing run can be repeated with the same sequence of draws. All
    // the generators below share this one engine.
    std::mt19937 random(20270102);
    constexpr gint kMin = std::numeric_limits<gint>::min();
    constexpr gint kMax = std::numeric_limits<gint>::max();
    // One draw in four is any 32-bit pattern, the rest come from the list of edge values. The
    // engine yields unsigned numbers, so the upper half turns negative in the cast: 4294967295
    // becomes -1.
    auto anyInt = [&]() -> gint {
        static const gint special[] = {kMin, kMin + 1, -1, 0, 1, 2, 7, 100, 1279, 1 << 30, kMax - 1, kMax};
        std::uniform_int_distribution<int> pick(0, 3);
        if (pick(random) == 0) return static_cast<gint>(random());
        // The distribution includes both its bounds, hence the size less one: 12 values give the
        // indices 0 to 11.
        return special[std::uniform_int_distribution<std::size_t>(0, std::size(special) - 1)(random)];
    };
    // Four draws in five fall in -2 to 12, so valid indices and ones just past either end both
    // come up often; the fifth may be any extreme.
    auto anyIndex = [&]() -> gint {
        std::uniform_int_distribution<int> pick(0, 4);
        return pick(random) == 0 ? anyInt() : std::uniform_int_distribution<gint>(-2, 12)(random);
    };
    // ATK's coordinate types here are 0 (screen), 1 (window) and 2 (parent), so -1 and 3 are the
    // unknown ones.
    auto anyCoords = [&] { return static_cast<AtkCoordType>(std::uniform_int_distribution<int>(-1, 3)(random)); };
    // Includes values that don't survive a careless conversion to int: not a number, the
    // infinities, and 2147483648, which is one more than the largest gint.
    auto anyDouble = [&]() -> double {
        static const double special[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(), 1e308, -1e308, -2147483648.0,
                                         2147483648.0, 4294967296.0, -0.0, 0.5, 3, 9, -1,
                                         std::numeric_limits<double>::denorm_min()};
        std::uniform_int_distribution<int> pick(0, 3);
        if (pick(random) == 0) return std::uniform_real_distribution<double>(-20, 20)(random);
        return special[std::uniform_int_distribution<std::size_t>(0, std::size(special) - 1)(random)];
    };

    // Makes 400 calls on the objects found at the start of the round. The walk's references keep
    // those objects alive even when a call closes the window behind them, so later calls in the
    // round can reach objects whose parts are gone.
    auto round = [&] {
        Walk walk(Root());
        std::uniform_int_distribution<std::size_t> which(0, walk.objects.size() - 1);
        for (int call = 0; call < 400; ++call) {
            AtkObject* o = walk.objects[which(random)];
            // Sixteen equally likely draws: 1 and 2 share the hit test, giving it a double share,
            // and 14 and 15 fall to the default case with the plain queries.
            switch (std::uniform_int_distribution<int>(0, 15)(random)) {
            case 0:
                if (ATK_IS_COMPONENT(o)) {
                    gint x, y, w, h;
                    atk_component_get_extents(ATK_COMPONENT(o), &x, &y, &w, &h, anyCoords());
                    // Holds in any coordinate type, and also for an object that no longer has
                    // anything on the screen.
                    EXPECT_GE(w, 0);
                    EXPECT_GE(h, 0);
                }
                break;
            case 1:
            case 2:
                if (ATK_IS_COMPONENT(o))
                    if (AtkObject* at =
                            atk_component_ref_accessible_at_point(ATK_COMPONENT(o), anyInt(), anyInt(), anyCoords()))
                        g_object_unref(at);
                break;
            case 3:
                if (ATK_IS_COMPONENT(o)) {
                    atk_component_contains(ATK_COMPONENT(o), anyInt(), anyInt(), anyCoords());
                    atk_component_get_layer(ATK_COMPONENT(o));
                }
                break;
            case 4:
                if (ATK_IS_COMPONENT(o)) atk_component_grab_focus(ATK_COMPONENT(o));
                break;
            case 5:
                if (ATK_IS_ACTION(o)) {
                    // Drawn once so that the name and the description are asked for the same
                    // action. The name must not be null even when the index is past either end.
                    const gint i = anyIndex();
                    EXPECT_NE(atk_action_get_name(ATK_ACTION(o), i), nullptr);
                    atk_action_get_n_actions(ATK_ACTION(o));
                    atk_action_get_description(ATK_ACTION(o), i);
                }
                break;
            case 6:
                if (ATK_IS_ACTION(o)) atk_action_do_action(ATK_ACTION(o), anyIndex());
                break;
            case 7:
                if (ATK_IS_SELECTION(o)) atk_selection_add_selection(ATK_SELECTION(o), anyIndex());
                break;
            case 8:
                if (ATK_IS_SELECTION(o)) {
                    atk_selection_is_child_selected(ATK_SELECTION(o), anyIndex());
                    if (AtkObject* s = atk_selection_ref_selection(ATK_SELECTION(o), anyIndex())) g_object_unref(s);
                    atk_selection_get_selection_count(ATK_SELECTION(o));
                    atk_selection_remove_selection(ATK_SELECTION(o), anyIndex());
                    atk_selection_clear_selection(ATK_SELECTION(o));
                }
                break;
            case 9:
                if (ATK_IS_VALUE(o)) atk_value_set_value(ATK_VALUE(o), anyDouble());
                break;
            case 10:
                if (ATK_IS_VALUE(o)) {
                    // This older call lets the caller choose the type of the value as well, so a
                    // double, an int and a string are all tried. The string's text would overflow
                    // a double if it were read as a number.
                    GValue v = G_VALUE_INIT;
                    switch (std::uniform_int_distribution<int>(0, 2)(random)) {
                    case 0:
                        g_value_init(&v, G_TYPE_DOUBLE);
                        g_value_set_double(&v, anyDouble());
                        break;
                    case 1:
                        g_value_init(&v, G_TYPE_INT);
                        g_value_set_int(&v, anyInt());
                        break;
                    default:
                        g_value_init(&v, G_TYPE_STRING);
                        g_value_set_string(&v, "1e999");
                        break;
                    }
                    // ATK marks this call deprecated, but clients can still cause it, so it is
                    // tested and only the compiler's warning is silenced.
                    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                    atk_value_set_current_value(ATK_VALUE(o), &v);
                    G_GNUC_END_IGNORE_DEPRECATIONS
                    g_value_unset(&v);
                }
                break;
            case 11:
                if (ATK_IS_VALUE(o)) {
                    gdouble value = 0;
                    gchar* text = nullptr;
                    atk_value_get_value_and_text(ATK_VALUE(o), &value, &text);
                    g_free(text);
                    // The range may be absent. Where there is one, both comparisons would fail for
                    // a value that is not a number, so they also show that cases 9 and 10 never
                    // left one behind.
                    if (AtkRange* range = atk_value_get_range(ATK_VALUE(o))) {
                        EXPECT_LE(atk_range_get_lower_limit(range), value);
                        EXPECT_LE(value, atk_range_get_upper_limit(range));
                        atk_range_free(range);
                    }
                }
                break;
            case 12:
                if (ATK_IS_TABLE(o)) {
                    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                    if (AtkObject* cell = atk_table_ref_at(ATK_TABLE(o), anyIndex(), anyIndex())) g_object_unref(cell);
                    G_GNUC_END_IGNORE_DEPRECATIONS
                    atk_table_is_row_selected(ATK_TABLE(o), anyIndex());
                    gint* rows = nullptr;
                    atk_table_get_selected_rows(ATK_TABLE(o), &rows);
                    g_free(rows);
                }
                break;
            case 13:
                if (AtkObject* child = atk_object_ref_accessible_child(o, anyIndex())) g_object_unref(child);
                if (ATK_IS_TEXT(o)) {
                    g_free(atk_text_get_text(ATK_TEXT(o), anyInt(), anyInt()));
                    atk_text_get_character_at_offset(ATK_TEXT(o), anyInt());
                    gint start = 0, end = 0;
                    // ATK defines the granularities 0 (character) to 4 (paragraph), so -1, 5 and 6
                    // are unknown to it.
                    const auto granularity = static_cast<AtkTextGranularity>(std::uniform_int_distribution<int>(-1, 6)(random));
                    g_free(atk_text_get_string_at_offset(ATK_TEXT(o), anyInt(), granularity, &start, &end));
                    EXPECT_LE(start, end);
                }
                break;
            default: {
                atk_object_get_name(o);
                atk_object_get_description(o);
                atk_object_get_role(o);
                atk_object_get_index_in_parent(o);
                atk_object_get_parent(o);
                // Both sets are returned as new references and are released unchecked, so each
                // object must give a set, never null, even after its part has gone.
                g_object_unref(atk_object_ref_state_set(o));
                g_object_unref(atk_object_ref_relation_set(o));
                break;
            }
            }
        }
        // Done while the walk still holds its references, once per round, so the queue doesn't
        // grow over all the rounds.
        events.Flush();
        // Never an item lost or doubled.
        std::set<Item*> items;
        // The set keeps distinct pointers: eight places holding one item twice would give a size
        // of 7. A null entry would count as a member, so it is looked for separately.
        for (int i = 0; i < Ctrl().GetItemCount(); ++i) items.insert(Ctrl().GetItem(static_cast<unsigned>(i)));
        EXPECT_EQ(items.size(), 8u);
        EXPECT_EQ(items.count(nullptr), 0u);
    };
    std::vector<Step> steps;
    // Forty rounds of 400 calls. Each round is a step of its own and begins with a new walk, so it
    // sees the windows opened and closed by the rounds before it. The copies refer to this
    // function's locals, which last until Run returns.
    for (int i = 0; i < 40; ++i) steps.push_back(round);
    steps.push_back(CloseEverythingButTheDialog());
    steps.push_back([&] { events.Flush(); });
    Run(steps);
}

// Four clicks in a row from the bus: the first opens its message box, and what comes after it
// meets a disabled dialog, as a mouse would. While the box is open, no action, selection,
// value or focus request on the dialog is taken, and its objects say so; the box's own
// button is.
TEST_F(AtkBridgeTest, WhileAMessageBoxIsOpenTheDialogUnderItRefusesEveryRequest) {
    Run({[&] {
             Walk walk(Root());
             AtkObject* pane = walk.Find(ATK_ROLE_PAGE_TAB_LIST, "");
             ASSERT_NE(pane, nullptr);
             EXPECT_EQ(Walk::Name(pane), "Navigation pane");
             // All the clicks are taken within this one step, before any box is open, so each
             // returns TRUE. They are carried out afterwards, and only the first then finds the
             // dialog enabled.
             for (const char* name : {"Tasks", "Business Affairs", "Notes"})
                 EXPECT_TRUE(Click(walk.Find(ATK_ROLE_PAGE_TAB, name))) << name;
             EXPECT_TRUE(Click(walk.Find(ATK_ROLE_PUSH_BUTTON, "Menu")));
         },
         WaitUntil([] { return Accessibility::TopLevels().size() == 2; }),
         [&] {
             // A new walk is needed because the box's objects weren't in the tree when the first
             // step walked it.
             Walk walk(Root());
             AtkObject* alert = walk.Find(ATK_ROLE_ALERT, "");
             ASSERT_NE(alert, nullptr);
             EXPECT_EQ(MessageTexts(), std::vector<std::string>{"PelmoraTabCtrl::Notify: You selected item: \"Tasks\""});
             EXPECT_EQ(SelectedText(), "Tasks");
             AtkObject* notes = walk.Find(ATK_ROLE_PAGE_TAB, "Notes");
             AtkObject* style1 = walk.Find(ATK_ROLE_RADIO_BUTTON, "style 1");
             AtkObject* splitter = walk.Find(ATK_ROLE_SEPARATOR, "Splitter");
             AtkObject* pane = walk.Find(ATK_ROLE_PAGE_TAB_LIST, "");
             // Stops here if one is missing, since the casts and calls below need real objects.
             ASSERT_TRUE(notes && style1 && splitter && pane);
             for (AtkObject* o : {notes, style1, splitter, pane}) EXPECT_FALSE(Sensitive(o)) << Walk::Name(o);
             EXPECT_FALSE(Click(notes));
             EXPECT_FALSE(Click(style1));
             EXPECT_FALSE(Click(walk.Find(ATK_ROLE_PUSH_BUTTON, "Menu")));
             // This call returns nothing, so its refusal can only be seen in the stripe count,
             // which must still be 6 below. The older call with a GValue reports its refusal as
             // well. A double in a GValue owns no memory, so it needs no unset.
             atk_value_set_value(ATK_VALUE(splitter), 3);
             GValue v = G_VALUE_INIT;
             g_value_init(&v, G_TYPE_DOUBLE);
             g_value_set_double(&v, 3);
             G_GNUC_BEGIN_IGNORE_DEPRECATIONS
             EXPECT_FALSE(atk_value_set_current_value(ATK_VALUE(splitter), &v));
             G_GNUC_END_IGNORE_DEPRECATIONS
             EXPECT_EQ(Ctrl().GetStripeCount(), 6);
             EXPECT_FALSE(atk_selection_add_selection(ATK_SELECTION(pane), 6));
             EXPECT_FALSE(atk_component_grab_focus(ATK_COMPONENT(style1)));
             // Shows that the refusals belong to the dialog under the box and not to the whole
             // program. The click on OK also closes the box, which the next step waits for.
             EXPECT_TRUE(Sensitive(walk.Find(ATK_ROLE_PUSH_BUTTON, "OK")));
             EXPECT_TRUE(Click(walk.Find(ATK_ROLE_PUSH_BUTTON, "OK")));
         },
         WaitUntil([] { return Accessibility::TopLevels().size() == 1; }),
         [&] {
             // The clicks that waited behind the box found it open and did nothing.
             EXPECT_EQ(MessageTexts().size(), 1u);
             EXPECT_EQ(SelectedText(), "Tasks");
             // The fourth click was on the Menu button; had it been carried out late, its menu
             // would be open now.
             EXPECT_EQ(PopupMenuWindow::Current(), nullptr);
             Walk walk(Root());
             AtkObject* style1 = walk.Find(ATK_ROLE_RADIO_BUTTON, "style 1");
             EXPECT_TRUE(Sensitive(style1));
             // The same request that was refused under the box. The next line asks the window
             // system itself, so a TRUE without a real change of focus would not pass.
             EXPECT_TRUE(atk_component_grab_focus(ATK_COMPONENT(style1)));
             EXPECT_EQ(::GetFocus(), MainDialog()->GetDlgItem(kStyle1)->GetSafeHwnd());
         }});
}

// While a menu is open it has the mouse: the dialog behind it takes no request until it
// closes, and the menu's own entries do.
TEST_F(AtkBridgeTest, WhileAMenuIsOpenOnlyItsEntriesTakeRequests) {
    Run({[&] {
             Walk walk(Root());
             EXPECT_TRUE(Click(walk.Find(ATK_ROLE_PUSH_BUTTON, "Menu")));
         },
         WaitUntil([] { return PopupMenuWindow::Current() != nullptr; }),
         [&] {
             Walk walk(Root());
             EXPECT_FALSE(Click(walk.Find(ATK_ROLE_PAGE_TAB, "Tasks")));
             EXPECT_FALSE(Click(walk.Find(ATK_ROLE_CHECK_BOX, "Show border")));
             // The menu's entries are in the tree only while it is open, so they come from this
             // step's walk.
             EXPECT_TRUE(Click(walk.Find(ATK_ROLE_MENU_ITEM, "Show less")));
         },
         WaitUntil([] { return PopupMenuWindow::Current() == nullptr; }),
         [&] {
             // "Show less" takes one stripe away, from 6 to 5. The selection and the check box are
             // unchanged, so the two refused clicks had no delayed effect either.
             EXPECT_EQ(Ctrl().GetStripeCount(), 5);
             EXPECT_EQ(SelectedText(), "Mail");
             EXPECT_TRUE(Checked(kShowBorder));
         }});
}

// A label's text through the Text interface, as a reader reviews it word by word; offsets
// out of range are brought into the text.
TEST_F(AtkBridgeTest, LabelsOfferTheirText) {
    Run({[&] {
        Walk walk(Root());
        AtkObject* label = walk.Find(ATK_ROLE_LABEL, "Layout (from top to bottom):");
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(ATK_IS_TEXT(label));
        AtkText* text = ATK_TEXT(label);
        EXPECT_EQ(atk_text_get_character_count(text), 28);
        // The end is exclusive and -1 stands for the end of the text: 7 to 12 gives the five
        // characters "(from". An end of 1000 is cut to 28, and a start beyond the text becomes 28,
        // which leaves an empty string.
        const struct {
            gint start, end;
            const char* expected;
        } slices[] = {{0, -1, "Layout (from top to bottom):"},
                      {7, 12, "(from"},
                      {20, 1000, "bottom):"},
                      {28, 28, ""},
                      {std::numeric_limits<gint>::max(), -1, ""},
                      // ATK itself refuses these before they reach the label.
                      {-5, 6, nullptr},
                      {12, 3, nullptr},
                      {std::numeric_limits<gint>::min(), 0, nullptr}};
        for (const auto& c : slices) {
            gchar* got = atk_text_get_text(text, c.start, c.end);
            // Tells null from an empty string: a refused request must give null, while an empty
            // slice must give "".
            EXPECT_STREQ(got, c.expected) << c.start << ".." << c.end;
            g_free(got);
        }
        EXPECT_EQ(atk_text_get_character_at_offset(text, 7), gunichar('('));
        // The last character is at offset 27, so 28 is the first offset with nothing to return.
        EXPECT_EQ(atk_text_get_character_at_offset(text, 28), gunichar(0));
        gint start = -1, end = -1;
        // Offset 9 is the "r" of "(from". A word runs up to the start of the next one, so its
        // space belongs to it and the end is 13, not 12.
        gchar* word = atk_text_get_string_at_offset(text, 9, ATK_TEXT_GRANULARITY_WORD, &start, &end);
        EXPECT_STREQ(word, "(from ");
        EXPECT_EQ(start, 7);
        EXPECT_EQ(end, 13);
        g_free(word);
        // An offset past the end is brought back into the text, and the label is a single line, so
        // the whole of it is returned.
        gchar* line = atk_text_get_string_at_offset(text, 99, ATK_TEXT_GRANULARITY_LINE, &start, &end);
        EXPECT_STREQ(line, "Layout (from top to bottom):");
        g_free(line);
    }});
}

// Points far outside the screen hit nothing, in every coordinate type, and extents never
// come back negative or wrapped.
TEST_F(AtkBridgeTest, ExtremeCoordinatesHitNothing) {
    Run({[&] {
        Walk walk(Root());
        AtkObject* dialog = walk.Find(ATK_ROLE_DIALOG, "PelmoraTabCtrl");
        AtkObject* notes = walk.Find(ATK_ROLE_PAGE_TAB, "Notes");
        ASSERT_TRUE(dialog && notes);
        constexpr gint kMin = std::numeric_limits<gint>::min();
        constexpr gint kMax = std::numeric_limits<gint>::max();
        // Adding a window's origin to the largest gint, or subtracting it from the smallest, would
        // wrap around and might land inside. The mixed pairs put just one axis at its limit.
        const struct {
            gint x, y;
        } points[] = {{kMax, kMax}, {kMin, kMin}, {kMax, 10}, {10, kMin}, {-1, -1}};
        for (AtkCoordType coords : {ATK_XY_SCREEN, ATK_XY_WINDOW, ATK_XY_PARENT})
            for (const auto& p : points) {
                EXPECT_EQ(atk_component_ref_accessible_at_point(ATK_COMPONENT(dialog), p.x, p.y, coords), nullptr)
                    << p.x << "," << p.y << " in " << coords;
                EXPECT_FALSE(atk_component_contains(ATK_COMPONENT(notes), p.x, p.y, coords));
            }
        // A point inside still finds the deepest object there.
        gint x, y, w, h;
        // Asked relative to the window because the hit test below takes its point in the same
        // coordinate type.
        atk_component_get_extents(ATK_COMPONENT(notes), &x, &y, &w, &h, ATK_XY_WINDOW);
        ASSERT_GT(w, 0);
        AtkObject* at = atk_component_ref_accessible_at_point(ATK_COMPONENT(dialog), x + w / 2, y + h / 2, ATK_XY_WINDOW);
        // The dialog and the pane contain this point too, so getting the tab itself shows that the
        // search goes down to the innermost object.
        EXPECT_EQ(at, notes);
        if (at) g_object_unref(at);
        // The left and top edges belong to the object, the right edge does not. With x = 10 and w
        // = 100, columns 10 to 109 are inside and 110 is outside.
        EXPECT_TRUE(atk_component_contains(ATK_COMPONENT(notes), x, y, ATK_XY_WINDOW));
        EXPECT_FALSE(atk_component_contains(ATK_COMPONENT(notes), x + w, y, ATK_XY_WINDOW));
    }});
}

// A reader finds each part of the mirrored program where it shows: every object's extents,
// relative to the dialog, are the left-to-right program's reflected in the dialog.
TEST_F(AtkBridgeTest, InTheMirroredProgramEveryObjectIsAtItsMirror) {
    struct Seen {
        std::string what;
        gint x = 0, y = 0, w = 0, h = 0;
    };
    // Runs the program once and lists what shows, in walk order. A failed assertion inside the
    // step leaves only that step, so the lists and widths are checked again after both runs.
    auto collect = [&](std::vector<Seen>& seen, gint& dialogWidth) {
        Run({[&] {
            Walk walk(Root());
            AtkObject* d = walk.Find(ATK_ROLE_DIALOG, "PelmoraTabCtrl");
            ASSERT_NE(d, nullptr);
            atk_component_get_extents(ATK_COMPONENT(d), nullptr, nullptr, &dialogWidth, nullptr, ATK_XY_SCREEN);
            for (AtkObject* o : walk.objects) {
                // The dialog is what the others are measured against, so it isn't compared with
                // itself.
                if (!ATK_IS_COMPONENT(o) || o == d) continue;
                Seen e{std::string(atk_role_get_name(atk_object_get_role(o))) + " '" + Walk::Name(o) + "'"};
                atk_component_get_extents(ATK_COMPONENT(o), &e.x, &e.y, &e.w, &e.h, ATK_XY_WINDOW);
                // Objects without an area have no place to mirror.
                if (e.w > 0 && e.h > 0) seen.push_back(e);
            }
        }});
    };
    std::vector<Seen> ltr, rtl;
    gint ltrWidth = 0, rtlWidth = 0;
    collect(ltr, ltrWidth);
    {
        // The inner block limits the variable to the second run; the first has already been
        // collected left to right.
        ScopedEnvVar mirrored("PELMORA_RTL", "1");
        collect(rtl, rtlWidth);
    }
    // An empty or nearly empty list would make the comparison below pass without testing anything,
    // and equal sizes are needed because one index reads both lists.
    ASSERT_GT(ltr.size(), 20u);
    ASSERT_EQ(rtl.size(), ltr.size());
    EXPECT_EQ(rtlWidth, ltrWidth);
    for (std::size_t i = 0; i < ltr.size(); ++i) {
        const Seen &l = ltr[i], &r = rtl[i];
        SCOPED_TRACE(l.what);
        // Objects are paired by their position in the walk, so both runs must list them in the
        // same order. One mismatch would shift all later pairs, hence the stop.
        ASSERT_EQ(r.what, l.what);
        // The distance from the right edge becomes the distance from the left. In a dialog 400
        // wide, an object at x = 10 with width 100 ends 290 short of the right edge, so its mirror
        // starts at 290.
        EXPECT_EQ(r.x, ltrWidth - l.x - l.w);
        EXPECT_EQ(r.y, l.y);
        EXPECT_EQ(r.w, l.w);
        EXPECT_EQ(r.h, l.h);
    }
}

} // namespace
