#pragma once
// Reading a --script file: a regular file of at most kMaxBytes, read whole. Folders,
// devices, pipes, files that are too large and read errors are refused with a message
// naming the file, so the program never runs on as if there were no script.

#include <cstddef>
#include <optional>
#include <string>

class ScriptFile {
public:
    // Far beyond any script a person writes; bounds what a wrong file name can cost.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    // The whole text, or null with the reason in *error.
    static std::optional<std::string> Read(const std::string& path, std::string* error);
};
