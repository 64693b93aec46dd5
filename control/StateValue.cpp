/*
 * Converts an arrangement to and from flat bytes, built byte by byte so that neither host byte
 * order nor struct padding affects the result. Encode appends fields in the order in which Decode
 * reads them back by offset. Decode settles length and selection before it reads an entry. It
 * checks structure only: unknown or repeated ids pass, and LoadState rejects them.
 */
#include "control/StateValue.h"

#include <algorithm>

namespace {

// For example, 258 is stored as 02 01 00 00 and -1 as four FF bytes.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 16) & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 24) & 0xFF));
}

// Does no bounds check: the caller must ensure that offset + 4 is within the span. Bytes are
// widened to unsigned first, so shifting a high byte by 24 cannot run into a sign bit.
std::int32_t GetInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[offset]) |
                            (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
                            (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
    return static_cast<std::int32_t>(v);
}

} // namespace

std::vector<std::uint8_t> StateValue::Encode() const {
    std::vector<std::uint8_t> out;
    // Three entries take 8 + 6 * 3 = 26 bytes.
    out.reserve(HeaderSize + EntrySize * entries.size());
    PutInt32(out, static_cast<std::int32_t>(entries.size()));
    PutInt32(out, selectedIndex);
    for (const Entry& e : entries) {
        PutInt32(out, e.id);
        out.push_back(e.inButtonBar ? 1 : 0);
        out.push_back(e.visible ? 1 : 0);
    }
    return out;
}

std::optional<StateValue> StateValue::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < HeaderSize) return std::nullopt;
    const std::int32_t count = GetInt32(bytes, 0);
    StateValue value;
    // Every negative value means "no selection" in the stored format.
    value.selectedIndex = std::max<std::int32_t>(GetInt32(bytes, 4), -1);

    // Compare in entries, not bytes, so a huge count cannot overflow the length check.
    const std::size_t entryCount = count > 0 ? static_cast<std::size_t>(count) : 0;
    // With 20 bytes, (20 - 8) / 6 allows two entries, so a count of 3 fails. The header check
    // above keeps the subtraction from wrapping.
    if (entryCount > (bytes.size() - HeaderSize) / EntrySize) return std::nullopt;
    // With no entries, any index from 0 up fails.
    if (value.selectedIndex >= 0 && static_cast<std::size_t>(value.selectedIndex) >= entryCount)
        return std::nullopt;

    value.entries.reserve(entryCount);
    for (std::size_t k = 0; k < entryCount; ++k) {
        // Entry 1 starts at 14, with its flags at 18 and 19.
        const std::size_t at = HeaderSize + EntrySize * k;
        value.entries.push_back(Entry{GetInt32(bytes, at), bytes[at + 4] != 0, bytes[at + 5] != 0});
    }
    return value;
}
