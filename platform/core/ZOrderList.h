#pragma once
// The children of a window in z-order: iterating goes front (top) first. Kept back first
// underneath, so a new window goes in front in constant time however many siblings it has;
// a plain list in front-first order would move every sibling for each window made.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <cstddef>
#include <vector>

class PELMORA_API ZOrderList {
public:
    using iterator = std::vector<HWND>::reverse_iterator;
    using const_iterator = std::vector<HWND>::const_reverse_iterator;
    // Back (bottom) first.
    using const_reverse_iterator = std::vector<HWND>::const_iterator;

    iterator begin() { return backFirst_.rbegin(); }
    iterator end() { return backFirst_.rend(); }
    const_iterator begin() const { return backFirst_.rbegin(); }
    const_iterator end() const { return backFirst_.rend(); }
    const_reverse_iterator rbegin() const { return backFirst_.begin(); }
    const_reverse_iterator rend() const { return backFirst_.end(); }

    bool empty() const { return backFirst_.empty(); }
    std::size_t size() const { return backFirst_.size(); }
    HWND front() const { return backFirst_.back(); }
    HWND back() const { return backFirst_.front(); }

    void push_front(HWND hwnd) { backFirst_.push_back(hwnd); }
    // `hwnd` goes before `pos` in front-first order: behind the window before `pos`, in
    // front of the one at `pos` (at the bottom for end()).
    void insert(const_iterator pos, HWND hwnd) { backFirst_.insert(pos.base(), hwnd); }
    // Removes [first, last) in front-first order.
    void erase(const_iterator first, const_iterator last) { backFirst_.erase(last.base(), first.base()); }
    void clear() { backFirst_.clear(); }

private:
    std::vector<HWND> backFirst_;
};
