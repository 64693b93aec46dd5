#pragma once
// A per-user profile file of named values in sections (a readable INI text; binary
// values as hexadecimal digits, strings with backslash escapes for line breaks).
//
// Every read loads the file afresh. Every write replaces the file atomically and
// durably: the new text goes to a temporary file in the same folder, is flushed to
// disk, renamed over the old file, and the folder is flushed, so after a crash at any
// point either the old or the new file is there, complete. A write changes only its
// own entry; every other line of the file, including ones that cannot be parsed,
// stays as it was. A file that cannot be read is never replaced: writes then fail.
//
// Saves of the same file by several programs at once are taken one at a time (a lock
// on ".<name>.lock", a 0600 file of the user's next to the profile that nobody else can
// open; waited for at most about two seconds). Folders created here get mode 0700 and
// are synced into their parents, the file 0600. A save also removes the temporary files
// that interrupted saves of the same file left behind. A save that would take the file
// past kMaxFileBytes is refused, and the file stays as it was.
//
// A save trusts only what the user alone controls, the way ssh checks the path to its
// files: every folder from the root to the file, and every symbolic link on the way,
// belongs to the user or the superuser, and no folder on the way may be written by
// anyone else unless it is sticky (where nobody can take away or replace another's
// entry). The folder holding the file and the file itself are the user's own. Links are
// read and followed by the save itself, one name at a time, so a link made by another
// user is never followed wherever it is on the path; writes through a link of the
// user's go to the file it names (the link stays, the file is replaced next to its
// target), and a link to nothing makes writes fail. A refused or failed save writes
// nothing and says why on stderr, once per reason, every outside name quoted.

#include "platform/base/Export.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PELMORA_API ProfileStore {
public:
    // The steps of a save, for injecting failures in tests.
    enum class SaveStep { CreateFolder, CreateTemp, Write, Sync, Close, Rename, SyncFolder };

    explicit ProfileStore(std::string path);
    const std::string& Path() const { return m_path; }

    // Where the profile of `appName` lives: $PELMORA_PROFILE when set (used as given),
    // otherwise <config>/<registryKey or appName>/<appName>.ini with <config> being
    // $XDG_CONFIG_HOME (when absolute) or ~/.config. Null when no home can be found.
    static std::optional<std::string> DefaultPath(std::string_view registryKey,
                                                  std::string_view appName);
    static constexpr const char* kPathVariable = "PELMORA_PROFILE";
    // <configHome>/<registryKey or appName>/<appName>.ini, names made safe as file names.
    static std::string PathIn(std::string_view configHome, std::string_view registryKey,
                              std::string_view appName);

    // Null when the file, the section or the entry is missing, or the value does not parse.
    std::optional<std::string> GetString(std::string_view section, std::string_view entry) const;
    std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view section,
                                                       std::string_view entry) const;
    std::optional<int> GetInt(std::string_view section, std::string_view entry) const;

    bool WriteString(std::string_view section, std::string_view entry, std::string_view value);
    bool WriteBinary(std::string_view section, std::string_view entry,
                     const std::uint8_t* data, std::size_t bytes);
    bool WriteInt(std::string_view section, std::string_view entry, int value);
    bool DeleteEntry(std::string_view section, std::string_view entry);
    bool DeleteSection(std::string_view section);

    // Test hook: the next save fails at `step` as the system would (the error is `err`).
    static void InjectFault(SaveStep step, int err);
    static void ClearFaults();
    // Test hook: forget which problems were already reported, so they are said again.
    static void ClearReports();
    // Fuzzing hook: while on, every profile's text lives in this process's memory
    // instead of its file (read and changed by the same code, never synced to disk), so
    // millions of loads and saves cost what the code under test costs.
    static void KeepInMemory(bool on);

    // Larger files are not profiles written by this program; they are left alone.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    // How long a save waits for another program's save to finish.
    static constexpr int kLockWaitMilliseconds = 2000;

    static std::string EscapeString(std::string_view value);
    static std::string UnescapeString(std::string_view text);
    static std::string EncodeHex(const std::uint8_t* data, std::size_t bytes);
    static std::optional<std::vector<std::uint8_t>> DecodeHex(std::string_view text);

private:
    enum class ReadResult { Ok, Missing, Unreadable, TooLarge };
    ReadResult ReadText(std::string* text) const;
    // Reads the whole of an open file: one allocation of its size, no copies.
    static ReadResult ReadOpen(int fd, std::string* text);
    // Reads the file `name` in the folder `dirFd` without following a link.
    static ReadResult ReadAt(int dirFd, const std::string& name, std::string* text);
    // The entry's text as stored, before unescaping or decoding.
    std::optional<std::string> GetRaw(std::string_view section, std::string_view entry) const;
    template <class Change>
    bool Modify(Change change);
    static bool SaveText(int dirFd, const std::string& name, const std::string& text);

    std::string m_path;
};
