/*
 * Keeps the process-wide message box records and the observers that may answer a box, in one
 * static created on first use. A box calls Open, then passes the returned index to Notify and
 * Close, which ignore an index out of range.
 */
#include "platform/widgets/MessageBoxLog.h"

#include <map>

struct MessageBoxLog::Impl {
    std::vector<Record> records;
    std::map<int, Observer> observers;
    int nextKey = 1;
};

MessageBoxLog::Impl& MessageBoxLog::impl() {
    static Impl instance;
    return instance;
}

int MessageBoxLog::AddObserver(Observer observer) {
    int key = impl().nextKey++;
    impl().observers.emplace(key, std::move(observer));
    return key;
}

void MessageBoxLog::RemoveObserver(int key) { impl().observers.erase(key); }
const std::vector<MessageBoxLog::Record>& MessageBoxLog::Records() { return impl().records; }
void MessageBoxLog::Clear() { impl().records.clear(); }

std::size_t MessageBoxLog::Open(Record record) {
    impl().records.push_back(std::move(record));
    return impl().records.size() - 1;
}

std::optional<int> MessageBoxLog::Notify(std::size_t index) {
    if (index >= impl().records.size()) return std::nullopt;
    // Copies: an observer may add or remove observers, or open another box.
    Record record = impl().records[index];
    auto observers = impl().observers;
    for (auto& [key, observer] : observers) {
        // The map is ordered by key, so the observer added first is asked first, and the first
        // answer keeps the later ones from being asked.
        if (auto answer = observer(record)) return answer;
    }
    return std::nullopt;
}

void MessageBoxLog::Close(std::size_t index, int answer) {
    if (index < impl().records.size()) impl().records[index].answer = answer;
}
