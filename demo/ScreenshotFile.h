#pragma once
// The file for a screenshot nobody named: made afresh for each run, exclusively (never
// over another file, never through a link planted at its name), mode 0600, in the first
// of $XDG_RUNTIME_DIR, $TMPDIR and /tmp that is a folder nobody else can change under
// us: one of the user's or root's that others may not write to, or may write to only
// with the sticky bit set (so nobody can take away or replace a file of ours there).
// The picture goes only through the descriptor the file was made with, never by name,
// so swapping the name for a link at any moment writes nothing anywhere else.

#include <cairo.h>

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ScreenshotFile {
public:
    // Null, with the reason in *error, when no file could be made. Each folder passed
    // over because others may change it adds one line to *passedOver, saying why.
    static std::optional<ScreenshotFile> Create(std::string* error, std::vector<std::string>* passedOver);

    ScreenshotFile(ScreenshotFile&& other) noexcept;
    ScreenshotFile& operator=(ScreenshotFile&& other) noexcept;
    ScreenshotFile(const ScreenshotFile&) = delete;
    ~ScreenshotFile();

    const std::string& Path() const { return path_; }
    // Replaces what the file holds with `picture` as a PNG. True when it is written and
    // Path() still names this file (else nobody could find the picture by its name).
    bool Write(cairo_surface_t* picture) const;
    // True while Path() still names the regular file made here.
    bool IsStillOurs() const;
    // Takes away the file (a screenshot that failed leaves nothing behind).
    void Remove() const;

private:
    ScreenshotFile(int folder, int file, std::string name, std::string path);

    int folder_ = -1; // the folder the file was made in, as checked
    int file_ = -1;
    std::string name_; // in that folder
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
