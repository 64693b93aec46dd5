#pragma once
// The nested message loop that modal dialogs, message boxes and menus run: it
// dispatches every message (timers and paints go on) until `done` holds. A quit
// request ends it and is passed on to the loop outside.

#include "platform/base/Export.h"
#include <functional>

class PELMORA_API ModalLoop {
public:
    enum class End { Done, Quit };
    static End Run(const std::function<bool()>& done);
};
