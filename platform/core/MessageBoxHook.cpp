#include "platform/core/MessageBoxHook.h"

#include "platform/core/WindowApi.h"

namespace {
MessageBoxFunction& Installed() {
    static MessageBoxFunction function = nullptr;
    return function;
}
} // namespace

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
    const MessageBoxFunction old = Installed();
    Installed() = function;
    return old;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Without the standard controls nothing can be shown: report failure.
    return Installed() ? Installed()(owner, text, caption, type) : 0;
}
