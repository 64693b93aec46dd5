#!/usr/bin/python3
"""The demonstration program as a screen reader sees it on the desktop's accessibility bus.

Started by run-demo-on-the-bus.sh with the demo on a private X display and session bus.
Finds the application, walks its tree, checks the roles, names, groups and states of the
pane's items and of the option controls, clicks "Tasks" through its action (the selection
moves, the message box comes as an alert, the dialog under it refuses every request from the
bus, and the box is closed through its button's action), sets the splitter's value and reads
the changed tree, then opens the menu through the menu button and hides "Tasks" through
"Item's state" (a modal dialog), after which its old object is defunct. Exits 0 when
everything holds.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 20.0
KINDS = ("window:create", "window:activate", "object:state-changed:selected", "focus:",
         "object:property-change:accessible-value")
failures = []
events = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, condition):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        pump()
        try:
            value = condition()
        except Exception:  # the tree may change under us; ask again
            value = None
        if value:
            return value
        time.sleep(0.05)
    failures.append("timed out waiting for " + what)
    print("FAIL: timed out waiting for", what, flush=True)
    return None


def states(obj):
    return set(obj.getState().getStates())


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def find(root, role, name=None):
    for child in children(root):
        if child is None:
            continue
        if child.getRole() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def related(obj, kind):
    return [t.name for r in obj.getRelationSet() if r.getRelationType() == kind
            for t in [r.getTarget(i) for i in range(r.getNTargets())]]


def act(obj, name):
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    failures.append("%s '%s' has no %s action" % (obj.getRoleName(), obj.name, name))
    return False


def click(obj):
    return act(obj, "click")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "pelmora_demo":
            return app
    return None


def record(event):
    source = event.source
    try:
        events.append((event.type, source.getRoleName() if source else "", source.name if source else ""))
    except Exception:  # an object gone by the time its event is read
        events.append((event.type, "", ""))


def main():
    for kind in KINDS:
        pyatspi.Registry.registerEventListener(record, kind)

    app = wait_for("the application on the bus", application)
    if app is None:
        return 1
    dialog = wait_for("the main dialog", lambda: find(app, pyatspi.ROLE_DIALOG, "PelmoraTabCtrl"))
    pane = find(dialog, pyatspi.ROLE_PAGE_TAB_LIST)
    check(pane is not None, "the pane is a page tab list")
    if pane is None:
        return 1

    # The pane: caption, eight page tabs, the splitter and the menu button.
    tabs = [c for c in children(pane) if c.getRole() == pyatspi.ROLE_PAGE_TAB]
    names = [t.name for t in tabs]
    check(names == ["Mail", "Calendar", "Contacts", "Tasks", "Business Affairs", "Notes", "Folder List",
                    "Shortcuts"], "the page tabs are the eight items: %s" % names)
    by_name = {t.name: t for t in tabs}
    check(pyatspi.STATE_SELECTED in states(by_name["Mail"]), "Mail is selected")
    check(pyatspi.STATE_SENSITIVE not in states(by_name["Contacts"]), "Contacts is not sensitive")
    for tab in tabs:
        s = states(tab)
        check(pyatspi.STATE_SHOWING in s and pyatspi.STATE_SELECTABLE in s, "%s shows, selectable" % tab.name)
        extents = tab.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        check(extents.width > 0 and extents.height > 0, "%s has extents on the screen" % tab.name)
    caption = find(pane, pyatspi.ROLE_LABEL)
    check(caption is not None and caption.name == "Mail", "the caption is a label naming Mail")
    splitter = find(pane, pyatspi.ROLE_SEPARATOR)
    check(splitter is not None and splitter.queryValue().currentValue == 6, "the splitter's value is 6 stripes")
    check(find(pane, pyatspi.ROLE_PUSH_BUTTON, "Menu") is not None, "the menu button is a push button")

    # The option controls, checked as the dialog starts, labelled as it is laid out.
    style2 = find(dialog, pyatspi.ROLE_RADIO_BUTTON, "style 2")
    check(style2 is not None and pyatspi.STATE_CHECKED in states(style2), "'style 2' is a checked radio button")
    # Each set of radio buttons is a panel labelled by the set's label; each button names its set.
    style1 = find(dialog, pyatspi.ROLE_RADIO_BUTTON, "style 1")
    group = style1.parent
    check(group.getRole() == pyatspi.ROLE_PANEL and group.name == "Style:",
          "'style 1' is in the panel 'Style:': %s '%s'" % (group.getRoleName(), group.name))
    check(related(group, pyatspi.RELATION_LABELLED_BY) == ["Style:"], "the panel is labelled by 'Style:'")
    members = related(style1, pyatspi.RELATION_MEMBER_OF)
    check(members == ["style 1", "style 2", "style 3", "style 4", "style 5"], "'style 1' names its set: %s" % members)
    check(style1.getIndexInParent() == 0 and group.childCount == 5, "'style 1' is the first of five")
    check(find(dialog, pyatspi.ROLE_FILLER) is None, "no unnamed filler (the hidden placeholder)")
    check(pane.name == "Navigation pane", "the pane is named: '%s'" % pane.name)
    mail_list = by_name["Mail"].getChildAtIndex(0)
    check(mail_list.getRole() == pyatspi.ROLE_TABLE and mail_list.name == "Mail",
          "Mail's list is a table named Mail: '%s'" % mail_list.name)
    check(related(mail_list, pyatspi.RELATION_LABELLED_BY) == ["Mail"], "Mail's list is labelled by its tab")
    check(related(pane, pyatspi.RELATION_NODE_PARENT_OF) == names, "the pane's logical children are its tabs")
    check(by_name["Mail"].description == "6 of 8 items as stripes", "a tab describes the split: '%s'"
          % by_name["Mail"].description)
    caption_text = caption.queryText()
    check(caption_text.getText(0, -1) == "Mail" and caption_text.characterCount == 4, "the caption offers its text")
    border = find(dialog, pyatspi.ROLE_CHECK_BOX, "Show border")
    check(border is not None and pyatspi.STATE_CHECKED in states(border), "'Show border' is a checked check box")
    hide_empty = find(dialog, pyatspi.ROLE_CHECK_BOX, "Hide empty button bar")
    check(hide_empty is not None and pyatspi.STATE_SENSITIVE not in states(hide_empty),
          "'Hide empty button bar' is greyed")

    # "click" on Tasks: selected as by the mouse, and its message box comes as an alert.
    events.clear()
    check(click(by_name["Tasks"]), "Tasks takes the click")
    alert = wait_for("the message box as an alert", lambda: find(app, pyatspi.ROLE_ALERT))
    if alert is None:
        return 1
    # The text once, as the alert's label; no description repeats it.
    texts = [c.name for c in children(alert) if c.getRole() == pyatspi.ROLE_LABEL]
    check(texts == ['You selected item: "Tasks"'], "the alert's text: %r" % texts)
    check(alert.description == "", "the alert has no description: %r" % alert.description)
    check(pyatspi.STATE_SELECTED in states(by_name["Tasks"]), "Tasks is selected")
    check(pyatspi.STATE_SELECTED not in states(by_name["Mail"]), "Mail is no longer selected")
    check(caption.name == "Tasks", "the caption names Tasks")
    wait_for("the events of the selection and the alert",
             lambda: ("object:state-changed:selected", "page tab", "Tasks") in events and
             any(e[0] == "window:activate" and e[1] == "alert" for e in events))
    # While the box is open the dialog under it takes nothing from the bus, and says so.
    check(pyatspi.STATE_SENSITIVE not in states(by_name["Notes"]), "Notes is not sensitive under the box")
    check(pyatspi.STATE_SENSITIVE not in states(style1), "'style 1' is not sensitive under the box")
    # (The bridge answers an action before it runs, so only its effect tells.)
    click(by_name["Notes"])
    click(style1)
    splitter.queryValue().currentValue = 3
    check(splitter.queryValue().currentValue == 6, "the splitter refuses a value under the box")
    check(not style1.queryComponent().grabFocus(), "'style 1' refuses the focus under the box")
    ok = find(alert, pyatspi.ROLE_PUSH_BUTTON, "OK")
    check(ok is not None and click(ok), "the alert's OK button takes the click")
    pump()
    check(pyatspi.STATE_SELECTED not in states(by_name["Notes"]), "Notes was not selected under the box")
    check(pyatspi.STATE_CHECKED not in states(style1), "'style 1' was not checked under the box")
    wait_for("the alert to close", lambda: find(app, pyatspi.ROLE_ALERT) is None)

    # The splitter's value: five stripes, Notes now a button.
    notes_before = by_name["Notes"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    splitter.queryValue().currentValue = 5
    wait_for("the splitter at 5", lambda: splitter.queryValue().currentValue == 5)
    wait_for("the value's event", lambda: ("object:property-change:accessible-value", "separator", "Splitter") in events)
    tabs_after = [c for c in children(pane) if c.getRole() == pyatspi.ROLE_PAGE_TAB]
    check([t.name for t in tabs_after] == names, "the same eight tabs after the splitter step")
    notes = [t for t in tabs_after if t.name == "Notes"][0]
    folder = [t for t in tabs_after if t.name == "Folder List"][0]
    notes_after = notes.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    folder_at = folder.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(notes_after.y == folder_at.y and notes_after.y != notes_before.y,
          "Notes moved into the button bar beside Folder List")

    # The menu button's menu, and "Item's state..." from it: Tasks unchecked there is hidden.
    check(click(find(pane, pyatspi.ROLE_PUSH_BUTTON, "Menu")), "the menu button takes the click")
    menu = wait_for("the popup menu", lambda: find(app, pyatspi.ROLE_MENU))
    if menu is None:
        return 1
    entries = [c.name for c in children(menu) if c.getRole() == pyatspi.ROLE_MENU_ITEM]
    check(entries == ["Show more", "Show less", "Item's state..."], "the menu's items: %s" % entries)
    check(click(find(menu, pyatspi.ROLE_MENU_ITEM, "Item's state...")), "'Item's state...' takes the click")
    manage = wait_for("the Item's state dialog", lambda: find(app, pyatspi.ROLE_DIALOG, "Item's state"))
    if manage is None:
        return 1
    check(pyatspi.STATE_MODAL in states(manage), "the Item's state dialog is modal")
    table = find(manage, pyatspi.ROLE_TABLE)
    check(table.name == "Items", "the dialog's list is named: '%s'" % table.name)
    rows = [c for c in children(table) if c.getRole() == pyatspi.ROLE_TABLE_ROW]
    check([r.name for r in rows] == names, "the dialog's rows are the items: %s" % [r.name for r in rows])
    tasks_row = [r for r in rows if r.name == "Tasks"][0]
    check(pyatspi.STATE_CHECKED in states(tasks_row), "Tasks' row is checked")
    check(table.queryTable().nRows == len(rows), "the table counts its rows")
    check(act(tasks_row, "toggle"), "Tasks' row takes the toggle")
    wait_for("Tasks' row unchecked", lambda: pyatspi.STATE_CHECKED not in states(tasks_row))
    check(click(find(manage, pyatspi.ROLE_PUSH_BUTTON, "OK")), "the dialog's OK takes the click")
    wait_for("Tasks' tab to go", lambda: find(pane, pyatspi.ROLE_PAGE_TAB, "Tasks") is None)
    # The hidden item's old object is defunct: it answers nothing and takes nothing.
    gone = by_name["Tasks"]
    try:
        defunct = pyatspi.STATE_DEFUNCT in states(gone)
    except Exception:  # the bridge may have dropped the object already
        defunct = True
    check(defunct, "Tasks' old tab is defunct")

    for kind in KINDS:
        pyatspi.Registry.deregisterEventListener(record, kind)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("the demo's tree, its actions and its events on the accessibility bus: all checks hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
