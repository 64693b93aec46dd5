#pragma once
// The saved arrangement of the control as it lives in the profile: a count, the
// selected position and one six-byte entry per item, all little-endian, no header.
//
//   offset 0      int32  count
//   offset 4      int32  selectedIndex (-1 = none; any negative value reads as none)
//   offset 8+6k   int32  child-window id of the k-th item
//   offset 12+6k  byte   inButtonBar (0/1; any non-zero reads as 1)
//   offset 13+6k  byte   visible     (0/1; any non-zero reads as 1)

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class StateValue {
public:
    struct Entry {
        std::int32_t id = 0;
        bool inButtonBar = false;
        bool visible = true;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static constexpr std::size_t HeaderSize = 8;
    static constexpr std::size_t EntrySize = 6;

    std::int32_t selectedIndex = -1;
    std::vector<Entry> entries;

    std::vector<std::uint8_t> Encode() const;

    // Parses a stored value. Fails (nullopt) when it is shorter than its header or than
    // the entries its count announces, or when selectedIndex is past the entry list.
    // A negative selectedIndex reads as -1 (none), a count of 0 or less gives no
    // entries, and bytes after the last entry are ignored.
    static std::optional<StateValue> Decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const StateValue&, const StateValue&) = default;
};
