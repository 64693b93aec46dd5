#pragma once
// The file for a screenshot nobody named: made afresh for each run, exclusively (never
// over another file, never through a link planted at its name), in $XDG_RUNTIME_DIR
// when that is a folder, else the temporary folder. The picture is written to it by
// name afterwards; in those folders nobody else can replace a file of ours, and the
// file is checked to be the one made here before it is written.

#include <optional>
#include <string>
#include <sys/types.h>

class ScreenshotFile {
public:
    // Null, with the reason in *error, when no file could be made.
    static std::optional<ScreenshotFile> Create(std::string* error);

    const std::string& Path() const { return path_; }
    // True while Path() still names the regular file made here.
    bool IsStillOurs() const;
    // Takes away the file (a screenshot that failed leaves nothing behind).
    void Remove() const;

private:
    ScreenshotFile(std::string path, dev_t device, ino_t inode)
        : path_(std::move(path)), device_(device), inode_(inode) {}

    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
