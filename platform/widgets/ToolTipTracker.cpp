/*
 * Decides from mouse input and the caller's clock which tool has a tip and when, without touching
 * a window. A move onto a tool starts Waiting, Tick turns that into Shown and later Suppressed,
 * and leaving returns to Idle. current_ is an index into tools_, so adding and deleting must keep
 * it in step. Deadlines take effect only when Tick is called.
 */
#include "platform/widgets/ToolTipTracker.h"

void ToolTipTracker::AddTool(Tool tool) {
    int i = Find(tool.window, tool.id);
    if (i >= 0) {
        // Replacing in place keeps the index, so a current tool stays current and its delay runs
        // on.
        tools_[i] = std::move(tool);
        return;
    }
    tools_.push_back(std::move(tool));
    // The owner rebuilt its tools while the mouse rested on one: the same tool came back.
    if (current_ < 0 && phase_ != Phase::Idle && lost_ && lost_->window == tools_.back().window &&
        lost_->id == tools_.back().id && EqualRect(&lost_->rect, &tools_.back().rect)) {
        current_ = GetToolCount() - 1;
        lost_.reset();
    }
}

bool ToolTipTracker::DelTool(HWND window, UINT_PTR id) {
    int i = Find(window, id);
    if (i < 0) return false;
    if (i == current_) {
        // The copy is taken before the erase so that AddTool can recognise the tool if it returns.
        // The phase is left alone until then, or until Settle gives up on it.
        lost_ = tools_[i];
        current_ = -1;
    } else if (i < current_) {
        // Erasing an earlier entry shifts the rest down: with current_ at 2, deleting index 0
        // makes it 1.
        --current_;
    }
    tools_.erase(tools_.begin() + i);
    return true;
}

void ToolTipTracker::DelToolsOf(HWND window) {
    // Runs backwards because each deletion shifts only the entries after it, which have been
    // visited already.
    for (int i = GetToolCount() - 1; i >= 0; --i)
        if (tools_[i].window == window) DelTool(window, tools_[i].id);
}

const ToolTipTracker::Tool* ToolTipTracker::GetTool(int index) const {
    return index >= 0 && index < GetToolCount() ? &tools_[index] : nullptr;
}

const ToolTipTracker::Tool* ToolTipTracker::FindTool(HWND window, UINT_PTR id) const {
    return GetTool(Find(window, id));
}

bool ToolTipTracker::SetToolRect(HWND window, UINT_PTR id, const RECT& rect) {
    int i = Find(window, id);
    if (i < 0) return false;
    tools_[i].rect = rect;
    return true;
}

bool ToolTipTracker::SetToolText(HWND window, UINT_PTR id, std::string text) {
    int i = Find(window, id);
    if (i < 0) return false;
    tools_[i].text = std::move(text);
    return true;
}

void ToolTipTracker::SetDelays(std::uint32_t initialMs, std::uint32_t autoPopMs, std::uint32_t reshowMs) {
    initial_ = initialMs;
    autoPop_ = autoPopMs;
    reshow_ = reshowMs;
}

void ToolTipTracker::SetActive(bool active) {
    active_ = active;
    if (!active_) Forget();
}

// A phase other than Idle without a current tool means that the tool was deleted and has not come
// back. The next input or tick ends that wait.
void ToolTipTracker::Settle() {
    if (current_ < 0 && phase_ != Phase::Idle) Forget();
}

void ToolTipTracker::Relay(Input input, HWND window, POINT point, std::uint64_t nowMs) {
    Settle();
    if (!active_) return;
    if (input == Input::Leave) {
        Forget();
        return;
    }
    int hit = HitTool(window, point);
    if (input == Input::Press) {
        // The pressed tool stays current, so further moves over it return early below and cannot
        // bring the tip back until the pointer has left it.
        current_ = hit;
        phase_ = hit >= 0 ? Phase::Suppressed : Phase::Idle;
        return;
    }
    if (hit < 0) {
        Forget();
        return;
    }
    if (hit == current_) return;  // still on the same tool: the running delay holds
    // Must be read before the phase is overwritten. With delays of 500 and 100, a move at time
    // 1000 sets the deadline to 1100 if a tip was showing, otherwise to 1500.
    bool wasShown = phase_ == Phase::Shown;
    current_ = hit;
    phase_ = Phase::Waiting;
    deadline_ = nowMs + (wasShown ? reshow_ : initial_);
}

void ToolTipTracker::Tick(std::uint64_t nowMs) {
    Settle();
    if (phase_ == Phase::Waiting && nowMs >= deadline_) {
        const Tool* tool = GetCurrentTool();
        if (!tool || tool->text.empty()) {
            phase_ = Phase::Suppressed;  // nothing to show for this tool
            return;
        }
        phase_ = Phase::Shown;
        // The same field now holds the auto-pop time, counted from this tick and not from the
        // moment the wait was due to end.
        deadline_ = nowMs + autoPop_;
    } else if (phase_ == Phase::Shown && nowMs >= deadline_) {
        // Suppressed, not Idle, keeps the tool current, so small moves over it do not start the
        // delay again.
        phase_ = Phase::Suppressed;
    }
}

const ToolTipTracker::Tool* ToolTipTracker::GetShownTool() const {
    return phase_ == Phase::Shown ? GetCurrentTool() : nullptr;  // null while its tool is away
}

const ToolTipTracker::Tool* ToolTipTracker::GetCurrentTool() const { return GetTool(current_); }

std::optional<std::uint64_t> ToolTipTracker::GetDeadline() const {
    if (phase_ == Phase::Waiting || phase_ == Phase::Shown) return deadline_;
    return std::nullopt;
}

int ToolTipTracker::Find(HWND window, UINT_PTR id) const {
    for (int i = 0; i < GetToolCount(); ++i)
        if (tools_[i].window == window && tools_[i].id == id) return i;
    return -1;
}

int ToolTipTracker::HitTool(HWND window, POINT point) const {
    // Later tools lie on top of earlier ones, as they were added.
    for (int i = GetToolCount() - 1; i >= 0; --i)
        if (tools_[i].window == window && PtInRect(&tools_[i].rect, point)) return i;
    return -1;
}

void ToolTipTracker::Forget() {
    phase_ = Phase::Idle;
    current_ = -1;
    lost_.reset();
}
