#pragma once
// The application object: its name, the per-user profile, and the start-up entry.
// A program defines exactly one (usually a static object); AfxWinMain runs it.

#include "platform/base/Export.h"
#include "platform/app/ProfileStore.h"
#include "platform/base/BaseTypes.h"

#include <optional>
#include <string>

class CWnd;

class PELMORA_API CWinApp {
public:
    // Without a name the executable's file name is used.
    explicit CWinApp(LPCTSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Runs the program; returning FALSE ends it (after ExitInstance) without Run.
    virtual BOOL InitInstance();
    // Called last; its result becomes the program's exit code.
    virtual int ExitInstance();
    // The program's main loop, entered when InitInstance returned TRUE. This layer has
    // no loop of its own: the default just ends the program through ExitInstance.
    virtual int Run();

    // Puts the profile in a folder named after `key` (e.g. the vendor's name).
    void SetRegistryKey(LPCTSTR key);
    // Points the profile at a file of the caller's choosing (tests, portable set-ups);
    // an empty path returns to the default place.
    void SetProfilePath(const std::string& path);
    // Puts the profile below `configHome` instead of the user's configuration folder
    // (`<configHome>/<key>/<application>.ini`); empty returns to the default place.
    // An explicit profile path wins over this.
    void SetProfileFolder(const std::string& configHome);
    // The profile file in use; empty when no home folder can be found.
    std::string GetProfilePath() const;

    // Stores `bytes` bytes under `section` and `entry` and saves the profile; FALSE when it
    // cannot be saved.
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes);
    // On success *data holds a new[] array of *bytes bytes that the caller delete[]s;
    // on failure *data is null and *bytes 0.
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes);
    // A number under `section` and `entry`; reading gives `defaultValue` when there is none.
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    // A null value deletes the entry; a null entry deletes the whole section.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    std::string GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);

    // Names as the framework keeps them; strings owned by this object.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_argc = 0;
    char** m_argv = nullptr;

private:
    ProfileStore Store() const;

    std::string m_appName;
    std::string m_exeName;
    std::string m_registryKey;
    std::string m_profilePath;
    std::string m_profileFolder;
};

// The one application object, or null when the program has none.
PELMORA_API CWinApp* AfxGetApp();

// The program's start: records the command line, runs InitInstance, then Run or
// ExitInstance, and returns the exit code. Returns 1 without an application object.
PELMORA_API int AfxWinMain(int argc, char** argv);
