#pragma once
// Message boxes are windows of the standard controls, a layer above the window system;
// that layer installs the function that shows them.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

using MessageBoxFunction = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Returns the function installed before.
PELMORA_API MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);
