#pragma once
// The libraries are built with hidden visibility: only what is marked PELMORA_API (the
// classes and functions of the installed headers) is exported from the shared library.
// Building or using the static archives the mark changes nothing.

#define PELMORA_API __attribute__((visibility("default")))
