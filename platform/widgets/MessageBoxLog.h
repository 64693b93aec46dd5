#pragma once
// Every message box shown is recorded here (owner, caption, text, type and the
// answer), and observers hear of each one while it is open. Tests use an observer
// to answer boxes without a user; the program itself never needs one.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class PELMORA_API MessageBoxLog {
public:
    struct Record {
        HWND owner = nullptr;
        std::string caption;
        std::string text;
        UINT type = 0;
        int answer = 0;  // 0 while the box is open
        bool ownerWasDisabled = false;  // seen while the box was open
    };
    // Called once the box is on screen, from inside its modal loop. Returning an
    // answer (IDOK, IDCANCEL, ...) closes the box with it; nullopt leaves it open.
    using Observer = std::function<std::optional<int>(const Record&)>;

    static int AddObserver(Observer observer);
    static void RemoveObserver(int key);
    static const std::vector<Record>& Records();
    static void Clear();

    // For the message box itself.
    static std::size_t Open(Record record);
    static std::optional<int> Notify(std::size_t index);
    static void Close(std::size_t index, int answer);

private:
    struct Impl;
    static Impl& impl();
};

// Keeps an observer registered for its own lifetime.
class PELMORA_API ScopedMessageBoxObserver {
public:
    explicit ScopedMessageBoxObserver(MessageBoxLog::Observer observer)
        : key_(MessageBoxLog::AddObserver(std::move(observer))) {}
    ~ScopedMessageBoxObserver() { MessageBoxLog::RemoveObserver(key_); }
    ScopedMessageBoxObserver(const ScopedMessageBoxObserver&) = delete;
    ScopedMessageBoxObserver& operator=(const ScopedMessageBoxObserver&) = delete;

private:
    int key_;
};
