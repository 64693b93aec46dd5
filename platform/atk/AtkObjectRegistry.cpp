/*
 * Presents the application's accessible nodes to ATK as GObject instances: one root for the
 * application and one object per node that has been asked for. For looks a node up in the map and,
 * when it is missing, works out the node's features, obtains the matching registered type and
 * stores the new object. The callbacks below then reach the node through the pointer kept in that
 * object and answer from its current state. Detach and Stop clear this pointer, so an object that
 * outlives its node still answers, with empty or refusing results. Start has to run before a null
 * node yields a root.
 */
#include "platform/atk/AtkObjectRegistry.h"

#include "platform/core/Accessibility.h"
#include "platform/core/MessageLoop.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The object types. Every node object is a PelmoraAtkNode (AtkObject with AtkComponent);
// which further interfaces it has depends on the node (actions, a value, selectable children,
// a table, being a top-level window), so there is one registered subtype per combination,
// made when first needed: the bus then offers exactly the interfaces the node can serve.

namespace {

// Instance layout for all node types, the per-feature subtypes included. The AtkObject must stay
// the first member, since the callbacks cast between the two pointers. GObject hands out
// zero-filled memory and runs no C++ constructor, so members have to be plain data for which all
// zeros is a valid start.
struct PelmoraAtkNode {
    AtkObject parent;
    // Not owned. Null from creation until For sets it, and again once Detach or Stop has cut the
    // object off, so each callback tests it before use.
    AccessibleNode* node;
    // Strings handed to ATK stay valid until the next call for the same string.
    gchar* name;
    // Both strings are owned by the object, replaced through Keep and released in NodeFinalize.
    gchar* description;
};

struct PelmoraAtkNodeClass {
    AtkObjectClass parent;
};

// Instance of the application object. It holds no node, so NodeOf must tell it apart by type
// before anything reads it as a PelmoraAtkNode.
struct PelmoraAtkRoot {
    AtkObject parent;
    gchar* name;
};

struct PelmoraAtkRootClass {
    AtkObjectClass parent;
};

// Bits that combine into the index NodeType uses for its table of types. A top-level node with
// actions has 1 | 16 = 17. Six bits give 64 combinations, the size of that table, so a further bit
// means doubling it.
enum Feature : unsigned {
    kAction = 1u << 0,
    kValue = 1u << 1,
    kSelection = 1u << 2,
    kTable = 1u << 3,
    kWindow = 1u << 4,
    kText = 1u << 5,
};

// Set in class init and needed by the finalizers to chain up. The feature subtypes register no
// class init of their own, so this keeps pointing at AtkObject's class and not at the shared node
// type.
gpointer g_nodeParentClass = nullptr;
gpointer g_rootParentClass = nullptr;

// An unchecked cast: the object must be of the node base type or a subtype of it. The result is
// null once the node is gone.
AccessibleNode* Node(gpointer object) { return reinterpret_cast<PelmoraAtkNode*>(object)->node; }

// Returns a borrowed pointer, the root for a null node. Callbacks whose ATK contract is to return
// a new reference add one with g_object_ref.
AtkObject* ObjectFor(AccessibleNode* node) { return AtkObjectRegistry::Instance().For(node); }

std::vector<AccessibleNode*> ChildrenOf(gpointer object) {
    AccessibleNode* node = Node(object);
    return node ? node->Children() : std::vector<AccessibleNode*>{};
}

// The sign is tested first, because a negative index cast to size_t would turn into a huge number.
bool ValidIndex(gint index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

// Saturates at the largest gint, so an oversized count or position does not come out negative.
gint CountOf(std::size_t count) {
    return static_cast<gint>(std::min<std::size_t>(count, static_cast<std::size_t>(std::numeric_limits<gint>::max())));
}

// Copies the text because the node's getters give the caller a std::string that ends with the
// calling expression. Empty text becomes an empty string, not null.
const gchar* Keep(gchar*& field, const std::string& text) {
    g_free(field);
    field = g_strdup(text.c_str());
    return field;
}

// Read in both directions: NodeRefStateSet tests each bit against a node's states, and StateOf
// looks up a single bit. A state without a row here is left out of state sets and comes back from
// StateOf as ATK_STATE_INVALID.
constexpr std::pair<AccessibleStates, AtkStateType> kStates[] = {
    {AccessibleState::Enabled, ATK_STATE_ENABLED},       {AccessibleState::Sensitive, ATK_STATE_SENSITIVE},
    {AccessibleState::Visible, ATK_STATE_VISIBLE},       {AccessibleState::Showing, ATK_STATE_SHOWING},
    {AccessibleState::Focusable, ATK_STATE_FOCUSABLE},   {AccessibleState::Focused, ATK_STATE_FOCUSED},
    {AccessibleState::Selectable, ATK_STATE_SELECTABLE}, {AccessibleState::Selected, ATK_STATE_SELECTED},
    {AccessibleState::Checkable, ATK_STATE_CHECKABLE},   {AccessibleState::Checked, ATK_STATE_CHECKED},
    {AccessibleState::Active, ATK_STATE_ACTIVE},         {AccessibleState::Modal, ATK_STATE_MODAL},
    {AccessibleState::Horizontal, ATK_STATE_HORIZONTAL}, {AccessibleState::Vertical, ATK_STATE_VERTICAL},
    {AccessibleState::Default, ATK_STATE_DEFAULT},
    {AccessibleState::Expandable, ATK_STATE_EXPANDABLE}, {AccessibleState::Expanded, ATK_STATE_EXPANDED},
    {AccessibleState::Collapsed, ATK_STATE_COLLAPSED},
};

// Without a default label, a compiler that warns about unhandled enumerators can point out a role
// added later. The return after the switch covers values that match no case.
AtkRole RoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Unknown: return ATK_ROLE_UNKNOWN;
    case AccessibleRole::Frame: return ATK_ROLE_FRAME;
    case AccessibleRole::Dialog: return ATK_ROLE_DIALOG;
    case AccessibleRole::Alert: return ATK_ROLE_ALERT;
    case AccessibleRole::Window: return ATK_ROLE_WINDOW;
    case AccessibleRole::Panel: return ATK_ROLE_PANEL;
    case AccessibleRole::Filler: return ATK_ROLE_FILLER;
    case AccessibleRole::Label: return ATK_ROLE_LABEL;
    case AccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::CheckBox: return ATK_ROLE_CHECK_BOX;
    case AccessibleRole::RadioButton: return ATK_ROLE_RADIO_BUTTON;
    case AccessibleRole::GroupBox: return ATK_ROLE_GROUPING;
    case AccessibleRole::Table: return ATK_ROLE_TABLE;
    case AccessibleRole::TableRow: return ATK_ROLE_TABLE_ROW;
    case AccessibleRole::TableCell: return ATK_ROLE_TABLE_CELL;
    case AccessibleRole::Menu: return ATK_ROLE_MENU;
    case AccessibleRole::MenuItem: return ATK_ROLE_MENU_ITEM;
    case AccessibleRole::Separator: return ATK_ROLE_SEPARATOR;
    case AccessibleRole::ToolTip: return ATK_ROLE_TOOL_TIP;
    case AccessibleRole::PageTabList: return ATK_ROLE_PAGE_TAB_LIST;
    case AccessibleRole::PageTab: return ATK_ROLE_PAGE_TAB;
    }
    return ATK_ROLE_UNKNOWN;
}

// --- AtkObject ---

const gchar* NodeGetName(AtkObject* object) {
    auto* self = reinterpret_cast<PelmoraAtkNode*>(object);
    return Keep(self->name, self->node ? self->node->Name() : std::string());
}

const gchar* NodeGetDescription(AtkObject* object) {
    auto* self = reinterpret_cast<PelmoraAtkNode*>(object);
    return Keep(self->description, self->node ? self->node->Description() : std::string());
}

// ATK expects a borrowed parent here, so no reference is added. A top-level node has a null
// parent, which ObjectFor turns into the application root; a gone node has no parent at all.
AtkObject* NodeGetParent(AtkObject* object) {
    AccessibleNode* node = Node(object);
    if (!node) return nullptr;
    return ObjectFor(node->Parent());
}

gint NodeGetNChildren(AtkObject* object) {
    AccessibleNode* node = Node(object);
    return node ? CountOf(node->ChildCount()) : 0;
}

// The negative test comes before the cast to an unsigned index. The caller owns the returned
// reference, while the registry keeps its own.
AtkObject* NodeRefChild(AtkObject* object, gint index) {
    AccessibleNode* node = Node(object);
    AccessibleNode* child = node && index >= 0 ? node->ChildAt(static_cast<std::size_t>(index)) : nullptr;
    return child ? ATK_OBJECT(g_object_ref(ObjectFor(child))) : nullptr;
}

// The position must agree with what the parent's ref_child accepts: the parent node's children for
// a nested node, the list of top levels for a node directly under the root.
gint NodeGetIndexInParent(AtkObject* object) {
    AccessibleNode* node = Node(object);
    if (!node) return -1;
    if (AccessibleNode* parent = node->Parent()) {
        const std::ptrdiff_t i = parent->IndexOfChild(node);
        return i < 0 ? -1 : CountOf(static_cast<std::size_t>(i));
    }
    // RootRefChild indexes this same list, so the second top-level window reports 1 and is also
    // the root's child 1.
    const std::vector<AccessibleNode*> tops = Accessibility::TopLevels();
    for (std::size_t i = 0; i < tops.size(); ++i)
        if (tops[i] == node) return CountOf(i);
    return -1;
}

AtkRole NodeGetRole(AtkObject* object) {
    AccessibleNode* node = Node(object);
    return node ? RoleOf(node->Role()) : ATK_ROLE_UNKNOWN;
}

// Builds a new set for the caller on each call. An object whose node is gone carries only the
// defunct state, which tells clients to drop it.
AtkStateSet* NodeRefStateSet(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    AccessibleNode* node = Node(object);
    if (!node) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const AccessibleStates states = node->States();
    for (const auto& [bit, state] : kStates)
        if (states & bit) atk_state_set_add_state(set, state);
    return set;
}

// Translates the node's relations into ATK ones. Targets go through ObjectFor, so asking for
// relations also creates objects for targets that had none yet.
AtkRelationSet* NodeRefRelationSet(AtkObject* object) {
    AtkRelationSet* set = atk_relation_set_new();
    AccessibleNode* node = Node(object);
    if (!node) return set;
    for (const AccessibleRelation& r : node->Relations()) {
        std::vector<AtkObject*> targets;
        for (AccessibleNode* t : r.targets) targets.push_back(ObjectFor(t));
        // A relation without targets says nothing to a client, so it is not added to the set.
        if (targets.empty()) continue;
        AtkRelationType type = ATK_RELATION_NULL;
        switch (r.type) {
        case AccessibleRelationType::LabelledBy: type = ATK_RELATION_LABELLED_BY; break;
        case AccessibleRelationType::LabelFor: type = ATK_RELATION_LABEL_FOR; break;
        case AccessibleRelationType::MemberOf: type = ATK_RELATION_MEMBER_OF; break;
        case AccessibleRelationType::ParentOf: type = ATK_RELATION_NODE_PARENT_OF; break;
        }
        AtkRelation* relation = atk_relation_new(targets.data(), CountOf(targets.size()), type);
        atk_relation_set_add(set, relation);
        // The set took its own reference when the relation was added; this drops the one from
        // atk_relation_new, which would otherwise leak.
        g_object_unref(relation);
    }
    return set;
}

// Frees the strings before chaining up, because the parent's finalize must come last. The node is
// not touched, as the object never owned it.
void NodeFinalize(GObject* object) {
    auto* self = reinterpret_cast<PelmoraAtkNode*>(object);
    g_free(self->name);
    g_free(self->description);
    G_OBJECT_CLASS(g_nodeParentClass)->finalize(object);
}

// Runs once, for the base node type. The subtypes inherit these entries when GObject copies the
// parent class structure into theirs.
void NodeClassInit(gpointer klass, gpointer) {
    g_nodeParentClass = g_type_class_peek_parent(klass);
    auto* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = NodeGetName;
    atk->get_description = NodeGetDescription;
    atk->get_parent = NodeGetParent;
    atk->get_n_children = NodeGetNChildren;
    atk->ref_child = NodeRefChild;
    atk->get_index_in_parent = NodeGetIndexInParent;
    atk->get_role = NodeGetRole;
    atk->ref_state_set = NodeRefStateSet;
    atk->ref_relation_set = NodeRefRelationSet;
    G_OBJECT_CLASS(klass)->finalize = NodeFinalize;
}

// --- AtkComponent: coordinates from the bus are any gint, so offsets are worked out in 64
// bits; a point that leaves the int range lies on no object ---

struct Offset {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Where (0, 0) of `coords` is on the screen, for `node`.
Offset OriginOf(AccessibleNode* node, AtkCoordType coords) {
    AccessibleNode* origin = nullptr;
    // A top-level node has no parent, so its parent coordinates fall back to screen coordinates,
    // with origin (0, 0).
    if (coords == ATK_XY_PARENT) origin = node->Parent();
    // Climbs to the ancestor without a parent, which is the node itself when it is top-level. The
    // loop body is empty because the walk is all in the header.
    if (coords == ATK_XY_WINDOW)
        for (origin = node; origin && origin->Parent(); origin = origin->Parent()) {
        }
    // Reached for screen coordinates too, where no branch above picked an origin, so no offset
    // applies.
    if (!origin) return {};
    const RECT o = origin->ScreenRect();
    return {o.left, o.top};
}

// Clamps instead of wrapping. A left edge of 2147483000 seen from an origin at -1000 is
// 2147484000, which is reported as 2147483647.
gint ToGint(std::int64_t v) {
    return static_cast<gint>(std::clamp<std::int64_t>(v, std::numeric_limits<gint>::min(), std::numeric_limits<gint>::max()));
}

// Turns a point in the caller's coordinate system into a screen point by adding the origin: x = 10
// in a window whose left edge is at 300 becomes 310. The sum is checked before it is narrowed, so
// a far-off coordinate cannot wrap around onto a real object.
std::optional<POINT> ScreenPoint(AccessibleNode* node, gint x, gint y, AtkCoordType coords) {
    const Offset o = OriginOf(node, coords);
    const std::int64_t sx = std::int64_t{x} + o.x;
    const std::int64_t sy = std::int64_t{y} + o.y;
    constexpr std::int64_t lo = std::numeric_limits<LONG>::min(), hi = std::numeric_limits<LONG>::max();
    if (sx < lo || sx > hi || sy < lo || sy > hi) return std::nullopt;
    return POINT{static_cast<LONG>(sx), static_cast<LONG>(sy)};
}

// The reverse of ScreenPoint: the origin is subtracted from the screen rectangle, so a left edge
// of 310 in a window at 300 gives 10. The caller may pass null for results it does not want. A
// gone node reports zeros.
void ComponentGetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    AccessibleNode* node = Node(component);
    RECT r{};
    Offset o;
    if (node) {
        r = node->ScreenRect();
        o = OriginOf(node, coords);
    }
    if (x) *x = ToGint(std::int64_t{r.left} - o.x);
    if (y) *y = ToGint(std::int64_t{r.top} - o.y);
    // Subtracted in 64 bits so that extreme edges cannot overflow, and held at 0 for a rectangle
    // whose edges are reversed.
    if (width) *width = ToGint(std::max<std::int64_t>(0, std::int64_t{r.right} - r.left));
    if (height) *height = ToGint(std::max<std::int64_t>(0, std::int64_t{r.bottom} - r.top));
}

// PtInRect counts the left and top edges as inside and the right and bottom ones as outside, so
// adjoining objects do not both claim their shared edge.
gboolean ComponentContains(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
    AccessibleNode* node = Node(component);
    if (!node) return FALSE;
    const std::optional<POINT> at = ScreenPoint(node, x, y, coords);
    const RECT r = node->ScreenRect();
    return at && PtInRect(&r, *at);
}

// Descends into the first child that is showing and contains the point, and returns the starting
// node when no child does. The first match is final: later siblings are not tried, even if the
// search stops at that child.
AccessibleNode* DeepestAt(AccessibleNode* node, POINT screen) {
    for (AccessibleNode* child : node->Children()) {
        const RECT r = child->ScreenRect();
        if ((child->States() & AccessibleState::Showing) && PtInRect(&r, screen)) return DeepestAt(child, screen);
    }
    return node;
}

AtkObject* ComponentRefAccessibleAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
    AccessibleNode* node = Node(component);
    if (!node) return nullptr;
    const std::optional<POINT> at = ScreenPoint(node, x, y, coords);
    if (!at) return nullptr;
    AccessibleNode* found = DeepestAt(node, *at);
    // The search falls back to its starting node, so this means that no descendant lies at the
    // point. Null tells the caller so, and the answer is never the object that was asked.
    if (found == node) return nullptr;
    return ATK_OBJECT(g_object_ref(ObjectFor(found)));
}

// A node without a parent is a top-level window and gets the window layer. Nested nodes and gone
// ones report the widget layer.
AtkLayer ComponentGetLayer(AtkComponent* component) {
    AccessibleNode* node = Node(component);
    return node && !node->Parent() ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

// Focus moves during the call, not through Defer, so the result is the node's own answer.
gboolean ComponentGrabFocus(AtkComponent* component) {
    AccessibleNode* node = Node(component);
    return node && Accessibility::Operable(node) && node->GrabFocus();
}

void ComponentInit(gpointer iface, gpointer) {
    auto* c = static_cast<AtkComponentIface*>(iface);
    c->contains = ComponentContains;
    c->get_extents = ComponentGetExtents;
    c->ref_accessible_at_point = ComponentRefAccessibleAtPoint;
    c->get_layer = ComponentGetLayer;
    c->grab_focus = ComponentGrabFocus;
}

// --- AtkAction: actions run from the message loop, since they may open modal loops. An
// action, a selection or a value from the bus is refused while its window takes no input
// (Accessibility::Operable), asked both when it arrives and when it runs: an earlier action
// may have opened a modal window in between. ---

gint ActionGetN(AtkAction* action) {
    AccessibleNode* node = Node(action);
    return node ? CountOf(node->ActionNames().size()) : 0;
}

// The list of names is a local copy, so a pointer into it would dangle on return. Interning gives
// a string that lasts for the life of the process and is shared by repeated calls. A bad index or
// a gone node yields an empty string.
const gchar* ActionGetName(AtkAction* action, gint index) {
    AccessibleNode* node = Node(action);
    if (!node) return "";
    const std::vector<std::string> names = node->ActionNames();
    return ValidIndex(index, names.size()) ? g_intern_string(names[static_cast<std::size_t>(index)].c_str()) : "";
}

const gchar* ActionGetEmpty(AtkAction*, gint) { return ""; }

// Runs `op` on the object's node from the message loop, if the node is still there and
// may be operated then.
template <typename Op>
gboolean Defer(gpointer object, Op op) {
    // The extra reference keeps the object alive until the task has run, even if the registry lets
    // go of it in the meantime. The node is not captured, only looked up again later, because it
    // may be destroyed first; the object's pointer is null by then.
    gpointer held = g_object_ref(object);
    MessageLoop::Instance().PostTask([held, op] {
        if (AccessibleNode* n = Node(held); n && Accessibility::Operable(n)) op(*n);
        g_object_unref(held);
    });
    // Means that the request was queued. Whether the operation then takes place is not reported
    // back.
    return TRUE;
}

// Refuses a bad index or a blocked window at once, so the client gets FALSE for these instead of a
// queued request that comes to nothing.
gboolean ActionDo(AtkAction* action, gint index) {
    AccessibleNode* node = Node(action);
    if (!node || !ValidIndex(index, node->ActionNames().size()) || !Accessibility::Operable(node)) return FALSE;
    return Defer(action, [index](AccessibleNode& n) { n.DoAction(static_cast<std::size_t>(index)); });
}

void ActionInit(gpointer iface, gpointer) {
    auto* a = static_cast<AtkActionIface*>(iface);
    a->get_n_actions = ActionGetN;
    a->get_name = ActionGetName;
    // Names serve for both entries; no separate localized form is kept.
    a->get_localized_name = ActionGetName;
    a->get_description = ActionGetEmpty;
    a->get_keybinding = ActionGetEmpty;
    a->do_action = ActionDo;
}

// --- AtkValue ---

AccessibleValue ValueOf(gpointer object) {
    AccessibleNode* node = Node(object);
    return node && node->Value() ? *node->Value() : AccessibleValue{};
}

// g_value_init demands a value that holds no type yet. Callers may pass either a blank GValue or
// one already in use, so the latter is unset first.
void SetDouble(GValue* value, double number) {
    if (G_IS_VALUE(value)) g_value_unset(value);
    g_value_init(value, G_TYPE_DOUBLE);
    g_value_set_double(value, number);
}

void ValueGetCurrent(AtkValue* v, GValue* value) { SetDouble(value, ValueOf(v).current); }
void ValueGetMaximum(AtkValue* v, GValue* value) { SetDouble(value, ValueOf(v).maximum); }
void ValueGetMinimum(AtkValue* v, GValue* value) { SetDouble(value, ValueOf(v).minimum); }
void ValueGetMinimumIncrement(AtkValue* v, GValue* value) { SetDouble(value, ValueOf(v).step); }

// Takes whatever numeric type the client sent and converts it: an integer 5 becomes 5.0. If GLib
// knows no conversion, SetValue is not called and the result is FALSE. The node is set within the
// call, so its answer can be returned.
gboolean ValueSetCurrent(AtkValue* v, const GValue* value) {
    AccessibleNode* node = Node(v);
    if (!node || !value || !G_IS_VALUE(value) || !Accessibility::Operable(node)) return FALSE;
    GValue number = G_VALUE_INIT;
    g_value_init(&number, G_TYPE_DOUBLE);
    const bool ok = g_value_transform(value, &number) && node->SetValue(g_value_get_double(&number));
    g_value_unset(&number);
    return ok;
}

// Either output may be null. The text is a fresh copy that the caller frees, or null when the node
// has no wording for its value.
void ValueGetValueAndText(AtkValue* v, gdouble* value, gchar** text) {
    if (value) *value = ValueOf(v).current;
    if (text) {
        AccessibleNode* node = Node(v);
        const std::string words = node ? node->ValueText() : std::string();
        *text = words.empty() ? nullptr : g_strdup(words.c_str());
    }
}

// The range is newly allocated and passes to the caller; its description is left null.
AtkRange* ValueGetRange(AtkValue* v) {
    const AccessibleValue value = ValueOf(v);
    return atk_range_new(value.minimum, value.maximum, nullptr);
}

gdouble ValueGetIncrement(AtkValue* v) { return ValueOf(v).step; }

// This form has no return value, so a refusal is silent.
void ValueSet(AtkValue* v, gdouble value) {
    if (AccessibleNode* node = Node(v); node && Accessibility::Operable(node)) node->SetValue(value);
}

void ValueInit(gpointer iface, gpointer) {
    auto* v = static_cast<AtkValueIface*>(iface);
    v->get_current_value = ValueGetCurrent;
    v->get_maximum_value = ValueGetMaximum;
    v->get_minimum_value = ValueGetMinimum;
    v->get_minimum_increment = ValueGetMinimumIncrement;
    v->set_current_value = ValueSetCurrent;
    v->get_value_and_text = ValueGetValueAndText;
    v->get_range = ValueGetRange;
    v->get_increment = ValueGetIncrement;
    v->set_value = ValueSet;
}

// --- AtkSelection ---

std::vector<AccessibleNode*> SelectedChildren(gpointer object) {
    std::vector<AccessibleNode*> out;
    for (AccessibleNode* c : ChildrenOf(object))
        if (c->States() & AccessibleState::Selected) out.push_back(c);
    return out;
}

// The index counts all children, not just selected ones. It is checked here and the selecting is
// left to the message loop.
gboolean SelectionAdd(AtkSelection* selection, gint index) {
    AccessibleNode* node = Node(selection);
    if (!node || !ValidIndex(index, node->ChildCount()) || !Accessibility::Operable(node)) return FALSE;
    return Defer(selection, [index](AccessibleNode& n) { n.SelectChild(static_cast<std::size_t>(index)); });
}

// Stands in for clearing and for selecting all, neither of which is offered; FALSE tells the
// client that nothing changed.
gboolean SelectionRefuse(AtkSelection*) { return FALSE; }
gboolean SelectionRefuseIndex(AtkSelection*, gint) { return FALSE; }

// Here the index counts selected children only. With children 1 and 3 selected, index 1 yields
// child 3, whereas SelectionIsSelected takes 3 for that same child.
AtkObject* SelectionRef(AtkSelection* selection, gint i) {
    const std::vector<AccessibleNode*> selected = SelectedChildren(selection);
    if (!ValidIndex(i, selected.size())) return nullptr;
    return ATK_OBJECT(g_object_ref(ObjectFor(selected[static_cast<std::size_t>(i)])));
}

gint SelectionCount(AtkSelection* selection) { return CountOf(SelectedChildren(selection).size()); }

gboolean SelectionIsSelected(AtkSelection* selection, gint i) {
    AccessibleNode* node = Node(selection);
    AccessibleNode* child = node && i >= 0 ? node->ChildAt(static_cast<std::size_t>(i)) : nullptr;
    return child && (child->States() & AccessibleState::Selected);
}

void SelectionInit(gpointer iface, gpointer) {
    auto* s = static_cast<AtkSelectionIface*>(iface);
    s->add_selection = SelectionAdd;
    s->clear_selection = SelectionRefuse;
    s->ref_selection = SelectionRef;
    s->get_selection_count = SelectionCount;
    s->is_child_selected = SelectionIsSelected;
    s->remove_selection = SelectionRefuseIndex;
    s->select_all_selection = SelectionRefuse;
}

// --- AtkTable: rows are the table's children, cells the rows' ---

gint TableRows(AtkTable* table) { return CountOf(ChildrenOf(table).size()); }

// The first row decides the column count for the whole table; an empty table has none.
gint TableColumns(AtkTable* table) {
    const std::vector<AccessibleNode*> rows = ChildrenOf(table);
    return rows.empty() ? 0 : CountOf(rows.front()->Children().size());
}

AtkObject* TableRefAt(AtkTable* table, gint row, gint column) {
    const std::vector<AccessibleNode*> rows = ChildrenOf(table);
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || column < 0) return nullptr;
    // The column is checked against this row's own cells, since a row may hold fewer than the
    // first one, from which TableColumns counts.
    const std::vector<AccessibleNode*> cells = rows[static_cast<std::size_t>(row)]->Children();
    if (static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(ObjectFor(cells[static_cast<std::size_t>(column)])));
}

// Rows are the table's children, so a row number is also a child index. The cast to AtkSelection
// holds because FeaturesOf gives every table the selection interface as well.
gboolean TableIsRowSelected(AtkTable* table, gint row) { return SelectionIsSelected(ATK_SELECTION(table), row); }

// Selection works by whole rows, so the column plays no part.
gboolean TableIsSelected(AtkTable* table, gint row, gint) { return TableIsRowSelected(table, row); }

// Returns the number of selected rows and, if asked, their indices in ascending order in an array
// the caller frees with g_free. With no row selected the array pointer is null.
gint TableSelectedRows(AtkTable* table, gint** selected) {
    const std::vector<AccessibleNode*> rows = ChildrenOf(table);
    std::vector<gint> out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->States() & AccessibleState::Selected) out.push_back(CountOf(i));
    if (selected) {
        *selected = out.empty() ? nullptr : g_new(gint, out.size());
        for (std::size_t i = 0; i < out.size(); ++i) (*selected)[i] = out[i];
    }
    return CountOf(out.size());
}

void TableInit(gpointer iface, gpointer) {
    auto* t = static_cast<AtkTableIface*>(iface);
    t->ref_at = TableRefAt;
    t->get_n_rows = TableRows;
    t->get_n_columns = TableColumns;
    t->is_row_selected = TableIsRowSelected;
    t->is_selected = TableIsSelected;
    t->get_selected_rows = TableSelectedRows;
}

// --- AtkText, read-only, for labels: offsets count characters; any offset from the bus is
// brought into the text ---

struct Characters {
    std::string text;
    glong count = 0;
};

Characters TextOf(gpointer object) {
    AccessibleNode* node = Node(object);
    Characters c;
    if (!node) return c;
    c.text = node->Name();
    // The g_utf8 functions used below require valid input, so a name that is not valid UTF-8 is
    // treated as empty. Given an explicit length, the check also rejects embedded null bytes, at
    // which the C-string functions would stop early.
    if (!g_utf8_validate(c.text.c_str(), static_cast<gssize>(c.text.size()), nullptr)) c.text.clear();
    c.count = g_utf8_strlen(c.text.c_str(), static_cast<gssize>(c.text.size()));
    return c;
}

glong Within(gint offset, glong count) { return std::clamp<glong>(offset, 0, count); }

// Returns a new string that the caller frees. The end is held at or after the start, so a reversed
// range such as 7 to 3 gives an empty string and not a negative length.
gchar* Slice(const Characters& c, glong start, glong end) {
    start = std::clamp<glong>(start, 0, c.count);
    end = std::clamp<glong>(end, start, c.count);
    return g_utf8_substring(c.text.c_str(), start, end);
}

gchar* TextGetText(AtkText* text, gint start, gint end) {
    const Characters c = TextOf(text);
    // A negative end means up to the end of the text, so 0 and -1 fetch all of it.
    return Slice(c, Within(start, c.count), end < 0 ? c.count : Within(end, c.count));
}

gint TextGetCharacterCount(AtkText* text) { return CountOf(static_cast<std::size_t>(TextOf(text).count)); }

gunichar TextGetCharacterAtOffset(AtkText* text, gint offset) {
    const Characters c = TextOf(text);
    // Not clamped like the ranges: there is no character at or past the end, and 0 says so.
    if (offset < 0 || offset >= c.count) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(c.text.c_str(), offset));
}

gint TextGetCaretOffset(AtkText*) { return 0; }

// Granularities other than character and word keep the initial bounds and return the whole text.
// The offsets written out are those of the returned slice.
gchar* TextGetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* startOut, gint* endOut) {
    const Characters c = TextOf(text);
    glong start = 0, end = c.count;
    const glong at = Within(offset, c.count);
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        start = at;
        // At the very end of the text both bounds equal the count, and the result is empty.
        end = std::min(at + 1, c.count);
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        // The word at the offset with the spaces after it, as toolkits give it.
        auto space = [&](glong i) {
            return g_unichar_isspace(g_utf8_get_char(g_utf8_offset_to_pointer(c.text.c_str(), i)));
        };
        // Widens to the left up to the previous space, then to the right over the rest of the word
        // and the spaces behind it. In "Save the file", offset 6 gives start 5 and end 9, that is
        // "the " with its space.
        start = at;
        while (start > 0 && !space(start - 1)) --start;
        end = at;
        while (end < c.count && !space(end)) ++end;
        while (end < c.count && space(end)) ++end;
    }
    if (startOut) *startOut = static_cast<gint>(start);
    if (endOut) *endOut = static_cast<gint>(end);
    return Slice(c, start, end);
}

gint TextGetNSelections(AtkText*) { return 0; }

void TextInit(gpointer iface, gpointer) {
    auto* t = static_cast<AtkTextIface*>(iface);
    t->get_text = TextGetText;
    t->get_character_count = TextGetCharacterCount;
    t->get_character_at_offset = TextGetCharacterAtOffset;
    t->get_caret_offset = TextGetCaretOffset;
    t->get_string_at_offset = TextGetStringAtOffset;
    t->get_n_selections = TextGetNSelections;
}

// AtkWindow has only signals (activate, create, deactivate, destroy, ...).
void WindowInit(gpointer, gpointer) {}

// The static initializer registers the type once, as GObject does not accept the same type name
// twice. The component interface is added before the type is handed out, so the subtypes inherit
// it.
GType NodeBaseType() {
    static GType type = [] {
        const GType t = g_type_register_static_simple(ATK_TYPE_OBJECT, "PelmoraAtkNode", sizeof(PelmoraAtkNodeClass),
                                                      NodeClassInit, sizeof(PelmoraAtkNode), nullptr, GTypeFlags(0));
        const GInterfaceInfo component{ComponentInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_COMPONENT, &component);
        return t;
    }();
    return type;
}

// Returns the type for one combination of features, registering it on first use. The argument must
// be below 64, the size of the table.
GType NodeType(unsigned features) {
    static std::vector<GType> types(64, 0);
    if (features == 0) return NodeBaseType();
    if (types[features] != 0) return types[features];
    // The number keeps type names distinct: 17 gives "PelmoraAtkNode17".
    const std::string name = "PelmoraAtkNode" + std::to_string(features);
    // No class init is set, so the subtype runs on the callbacks inherited from the base type. The
    // sizes repeat the base's because subtypes add interfaces, not data.
    GTypeInfo info{};
    info.class_size = sizeof(PelmoraAtkNodeClass);
    info.instance_size = sizeof(PelmoraAtkNode);
    const GType t = g_type_register_static(NodeBaseType(), name.c_str(), &info, GTypeFlags(0));
    const std::pair<unsigned, std::pair<GType, GInterfaceInitFunc>> kInterfaces[] = {
        {kAction, {ATK_TYPE_ACTION, ActionInit}},          {kValue, {ATK_TYPE_VALUE, ValueInit}},
        {kSelection, {ATK_TYPE_SELECTION, SelectionInit}}, {kTable, {ATK_TYPE_TABLE, TableInit}},
        {kWindow, {ATK_TYPE_WINDOW, WindowInit}},         {kText, {ATK_TYPE_TEXT, TextInit}},
    };
    for (const auto& [bit, iface] : kInterfaces) {
        if (!(features & bit)) continue;
        const GInterfaceInfo i{iface.second, nullptr, nullptr};
        // The interfaces go onto the new type before it is stored and returned, so an instance of
        // it is not created without them.
        g_type_add_interface_static(t, iface.first, &i);
    }
    types[features] = t;
    return t;
}

// Asked once, when For creates the object. A GObject's type is then fixed, so features a node
// gains or loses later do not change the interfaces of its existing object. A nested table without
// actions or a value gives 4 | 8 = 12.
unsigned FeaturesOf(AccessibleNode* node) {
    unsigned f = 0;
    if (!node->ActionNames().empty()) f |= kAction;
    if (node->Value()) f |= kValue;
    const AccessibleRole role = node->Role();
    if (role == AccessibleRole::PageTabList || role == AccessibleRole::Table || role == AccessibleRole::Menu)
        f |= kSelection;
    if (role == AccessibleRole::Table) f |= kTable;
    if (role == AccessibleRole::Label) f |= kText;
    if (!node->Parent()) f |= kWindow;
    return f;
}

// --- The application ---

const gchar* RootGetName(AtkObject* object) { return reinterpret_cast<PelmoraAtkRoot*>(object)->name; }
AtkObject* RootGetParent(AtkObject*) { return nullptr; }
gint RootGetNChildren(AtkObject*) { return CountOf(Accessibility::TopLevels().size()); }
AtkObject* RootRefChild(AtkObject*, gint index) {
    const std::vector<AccessibleNode*> tops = Accessibility::TopLevels();
    if (!ValidIndex(index, tops.size())) return nullptr;
    return ATK_OBJECT(g_object_ref(ObjectFor(tops[static_cast<std::size_t>(index)])));
}
// The application has no parent, hence no position in one.
gint RootGetIndexInParent(AtkObject*) { return -1; }
AtkRole RootGetRole(AtkObject*) { return ATK_ROLE_APPLICATION; }

// The name was duplicated in Start and belongs to the root, so it goes with it, before chaining
// up.
void RootFinalize(GObject* object) {
    g_free(reinterpret_cast<PelmoraAtkRoot*>(object)->name);
    G_OBJECT_CLASS(g_rootParentClass)->finalize(object);
}

void RootClassInit(gpointer klass, gpointer) {
    g_rootParentClass = g_type_class_peek_parent(klass);
    auto* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = RootGetName;
    atk->get_parent = RootGetParent;
    atk->get_n_children = RootGetNChildren;
    atk->ref_child = RootRefChild;
    atk->get_index_in_parent = RootGetIndexInParent;
    atk->get_role = RootGetRole;
    G_OBJECT_CLASS(klass)->finalize = RootFinalize;
}

GType RootType() {
    static GType type = g_type_register_static_simple(ATK_TYPE_OBJECT, "PelmoraAtkRoot", sizeof(PelmoraAtkRootClass),
                                                      RootClassInit, sizeof(PelmoraAtkRoot), nullptr, GTypeFlags(0));
    return type;
}

} // namespace

AtkObjectRegistry& AtkObjectRegistry::Instance() {
    // Allocated and never deleted, so no destructor runs at exit and late callers still find a
    // registry.
    static auto* registry = new AtkObjectRegistry();
    return *registry;
}

void AtkObjectRegistry::Start(const char* applicationName) {
    // Starting again without Stop keeps the existing root and its name.
    if (root_) return;
    root_ = ATK_OBJECT(g_object_new(RootType(), nullptr));
    reinterpret_cast<PelmoraAtkRoot*>(root_)->name = g_strdup(applicationName);
    Accessibility::Observe(nullptr);
}

void AtkObjectRegistry::Stop() {
    for (auto& [node, object] : objects_) {
        // Others may still hold references, such as a task queued by Defer, so the object can
        // survive the unref. Clearing its node first makes it answer as gone.
        reinterpret_cast<PelmoraAtkNode*>(object)->node = nullptr;
        g_object_unref(object);
    }
    objects_.clear();
    if (root_) g_object_unref(root_);
    root_ = nullptr;
}

AtkObject* AtkObjectRegistry::For(AccessibleNode* node) {
    if (!node) return root_;
    if (AtkObject* known = Find(node)) return known;
    // The reference from g_object_new is the registry's own. It is kept in the map until Stop
    // drops it or Detach passes it on.
    auto* object = reinterpret_cast<PelmoraAtkNode*>(g_object_new(NodeType(FeaturesOf(node)), nullptr));
    object->node = node;
    objects_.emplace(node, ATK_OBJECT(object));
    Accessibility::Observe(node);
    return ATK_OBJECT(object);
}

AtkObject* AtkObjectRegistry::Find(AccessibleNode* node) const {
    if (!node) return root_;
    auto it = objects_.find(node);
    return it == objects_.end() ? nullptr : it->second;
}

AtkObject* AtkObjectRegistry::Detach(AccessibleNode* node) {
    auto it = objects_.find(node);
    if (it == objects_.end()) return nullptr;
    AtkObject* object = it->second;
    // The entry has to go along with the node: a later node allocated at the same address would
    // otherwise be given this old object.
    objects_.erase(it);
    reinterpret_cast<PelmoraAtkNode*>(object)->node = nullptr;
    return object;
}

// Compares for equality, so the argument must be exactly one bit; a combination of bits matches no
// row.
AtkStateType AtkObjectRegistry::StateOf(AccessibleStates bit) {
    for (const auto& [b, state] : kStates)
        if (b == bit) return state;
    return ATK_STATE_INVALID;
}

AccessibleNode* AtkObjectRegistry::NodeOf(AtkObject* object) {
    // The feature subtypes derive from the base node type and pass this check. The root derives
    // straight from AtkObject and fails it, which keeps the cast in Node from reading a root as a
    // node.
    if (!object || !G_TYPE_CHECK_INSTANCE_TYPE(object, NodeBaseType())) return nullptr;
    return Node(object);
}
