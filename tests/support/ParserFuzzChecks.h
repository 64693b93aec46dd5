#pragma once
// The byte parsers of the image, resource and profile code, each run on arbitrary
// input with its invariants checked. Plain functions, so a fuzzer entry point and the
// ordinary tests (on seeds and mutations of them) call the same code. Each returns
// false when an invariant broke; none may crash on any input.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// A decoded image has the size it claims within the limits; a failure leaves nothing; and
// libpng never asked for a block above kPngLibraryBlockBound (a row of the widest image and
// zlib's state fit well below it), whatever the chunks claim.
constexpr std::size_t kPngLibraryBlockBound = 1u << 20;
bool CheckPngDecoder(const std::uint8_t* data, std::size_t size);
// A parsed cursor is sane, and writing it as a monochrome file and reading that back
// keeps its size, hot spot and which pixels show.
bool CheckCursorFile(const std::uint8_t* data, std::size_t size);
// Profile text survives parsing unchanged, and setting one entry changes only that entry:
// every other line stays byte for byte.
bool CheckProfileText(const std::uint8_t* data, std::size_t size);

// A parsed dialog template stays within its limits (control count, coordinate range,
// sizes not negative, every control a child); a refused one says why.
bool CheckDialogTemplate(const std::uint8_t* data, std::size_t size);
// A parsed menu template stays within its depth and entry limits, with command ids in
// range and children under popups only; a refused one says why.
bool CheckMenuTemplate(const std::uint8_t* data, std::size_t size);

// Deterministic variations of a seed: flipped, dropped, inserted and repeated bytes and
// cut-off ends, as a fuzzer would try first.
std::vector<std::vector<std::uint8_t>> Mutations(const std::vector<std::uint8_t>& seed, int count,
                                                 std::uint32_t randomSeed);
