#pragma once
// The tools of a tooltip control and the timing of its tip, apart from any window.
//
// Phase       | event                               | next
// ------------|-------------------------------------|-------------------------------
// Idle        | mouse over a tool                   | Waiting (initial delay)
// Waiting     | initial delay passes                | Shown (auto-pop delay starts)
// Waiting     | mouse moves to another tool         | Waiting, timer restarted
// Shown       | mouse moves to another tool         | Waiting (reshow delay)
// Shown       | auto-pop delay passes               | Suppressed
// any         | button press                        | Suppressed
// any         | mouse off every tool / tool deleted | Idle
// Suppressed  | mouse moves to another tool         | Waiting (initial delay)
//
// Deleting the tool under the mouse and adding it back unchanged (owners rebuild
// their tool lists) keeps the phase. Suppressed keeps a tip that was dismissed from coming back while the mouse
// stays on the same tool.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PELMORA_API ToolTipTracker {
public:
    enum class Phase { Idle, Waiting, Shown, Suppressed };
    enum class Input { Move, Press, Leave };

    struct Tool {
        HWND window = nullptr;
        UINT_PTR id = 0;
        RECT rect{};  // in the window's client coordinates
        std::string text;
    };

    // Adding a tool with the window and id of an existing one replaces it.
    void AddTool(Tool tool);
    bool DelTool(HWND window, UINT_PTR id);
    // Drops every tool of a window (the window is gone).
    void DelToolsOf(HWND window);
    int GetToolCount() const { return static_cast<int>(tools_.size()); }
    const Tool* GetTool(int index) const;
    const Tool* FindTool(HWND window, UINT_PTR id) const;
    bool SetToolRect(HWND window, UINT_PTR id, const RECT& rect);
    bool SetToolText(HWND window, UINT_PTR id, std::string text);

    void SetDelays(std::uint32_t initialMs, std::uint32_t autoPopMs, std::uint32_t reshowMs);
    std::uint32_t GetInitialDelay() const { return initial_; }
    std::uint32_t GetAutoPopDelay() const { return autoPop_; }
    void SetActive(bool active);

    // A mouse message seen by the tool window: a move, a button press or the mouse
    // leaving; `point` is in `window`'s client coordinates.
    void Relay(Input input, HWND window, POINT point, std::uint64_t nowMs);
    // Advances the phase when its deadline has passed.
    void Tick(std::uint64_t nowMs);

    Phase GetPhase() const { return phase_; }
    // The tool whose tip shows, or null.
    const Tool* GetShownTool() const;
    const Tool* GetCurrentTool() const;
    // When Tick next has something to do.
    std::optional<std::uint64_t> GetDeadline() const;

private:
    int Find(HWND window, UINT_PTR id) const;
    int HitTool(HWND window, POINT point) const;
    void Forget();
    // A tool deleted under the mouse that was not added back again is gone for good.
    void Settle();

    std::vector<Tool> tools_;
    Phase phase_ = Phase::Idle;
    int current_ = -1;  // the tool under the mouse
    std::optional<Tool> lost_;  // the current tool, deleted and perhaps about to be re-added
    std::uint64_t deadline_ = 0;
    std::uint32_t initial_ = 500;
    std::uint32_t autoPop_ = 5000;
    std::uint32_t reshow_ = 100;
    bool active_ = true;
};
