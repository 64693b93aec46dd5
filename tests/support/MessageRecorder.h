#pragma once
// Which window received which message, in order, for comparing with an expected list.
//
//   MessageRecorder log;
//   RecordingWnd parent(log, "parent"), child(log, "child");
//   ... create, inject input ...
//   EXPECT_EQ(log.Take({WM_LBUTTONDOWN, WM_LBUTTONUP}),
//             (Lines{"child WM_LBUTTONDOWN", "child WM_LBUTTONUP"}));

#include "platform/core/CWnd.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// "WM_LBUTTONDOWN" and so on; unknown numbers as "0x1234".
std::string MessageName(UINT message);

class MessageRecorder {
public:
    struct Entry {
        std::string window;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    void Record(const std::string& window, UINT message, WPARAM wParam, LPARAM lParam);
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    // "window MESSAGE" lines of the messages in `only` (every message when empty).
    Lines Log(std::initializer_list<UINT> only = {}) const;
    // The same, then forgets everything recorded so far.
    Lines Take(std::initializer_list<UINT> only = {});
    // The recorded entries of one message, oldest first.
    std::vector<Entry> Of(UINT message) const;

private:
    std::vector<Entry> entries_;
};

// A window that writes every message it receives to a recorder, then lets a test's hook
// answer it or hands it to the default processing.
class RecordingWnd : public CWnd {
public:
    using Hook = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

    RecordingWnd(MessageRecorder& recorder, std::string name) : recorder_(&recorder), name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // Called after recording; a value is the message's result and skips the default processing.
    void SetHook(Hook hook) { hook_ = std::move(hook); }
    // Records the messages offered to PreTranslateMessage as "name pre WM_..." entries.
    void RecordPreTranslate(bool on) { recordPre_ = on; }
    // The answer to PreTranslateMessage.
    void SetPreTranslateResult(BOOL result) { preTranslate_ = result; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    MessageRecorder* recorder_;
    std::string name_;
    Hook hook_;
    BOOL preTranslate_ = FALSE;
    bool recordPre_ = false;
};
