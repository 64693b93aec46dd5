#pragma once
// An optional extension of a pane's Notify object: the owner of a collapsible pane hears
// when it collapses or expands and gives it the width it asks for.

#include "platform/base/Export.h"

class PelmoraTabCtrl;

// Not one of the pane's five interfaces: when the object set with SetNotify also derives
// from this class, the pane calls it after each collapse and expand.
class PELMORA_API PelmoraTabCtrlCollapseNotify {
public:
    // After the pane collapsed (`collapsed` true) or expanded. `width` is the width the pane
    // wants now: GetCollapsedWidth() or GetExpandedWidth(). The owner resizes the pane's
    // window here, keeping whichever edge its layout keeps; a pane not resized lays its bar
    // out in the width it has.
    virtual void OnCollapsedChanged(PelmoraTabCtrl* ctrl, bool collapsed, int width) = 0;

protected:
    ~PelmoraTabCtrlCollapseNotify() = default;
};
