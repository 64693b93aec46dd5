#pragma once
// The demonstration's eight items as the pane tests below the demo add them: their texts, the
// cell of the control's own picture strips each shows ("Business Affairs" none) and "Contacts"
// disabled.

struct DemoItem {
    const char* text;
    int image;
    bool disabled;
};

inline constexpr DemoItem kDemoItems[] = {{"Mail", 0, false},        {"Calendar", 1, false},
                                          {"Contacts", 2, true},     {"Tasks", 3, false},
                                          {"Business Affairs", -1, false}, {"Notes", 4, false},
                                          {"Folder List", 5, false}, {"Shortcuts", 6, false}};
