/*
 * Gives a program its application object and links its profile calls to the settings file. The
 * first object constructed registers itself in a file-level pointer that AfxGetApp and AfxWinMain
 * read, so it must exist before AfxWinMain runs. Each profile call builds a new ProfileStore from
 * the path settings of that moment, so a changed key, path or folder applies from the next call.
 */
#include "platform/app/CWinApp.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unistd.h>

namespace {

CWinApp* g_app = nullptr;

// The running executable's file name without folder and extension.
std::string ExecutableName() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // string.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // "tool.bin" becomes "tool", while ".tool" stays whole because its only dot is at 0.
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name.empty() ? "application" : name;
}

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) : m_exeName(ExecutableName()) {
    m_appName = appName && *appName ? appName : m_exeName;
    // These pointers refer to the member strings' own buffers, so they hold only while those
    // strings stay unchanged.
    m_pszAppName = m_appName.c_str();
    m_pszExeName = m_exeName.c_str();
    m_pszProfileName = m_pszAppName;
    if (!g_app) g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
int CWinApp::Run() { return ExitInstance(); }

void CWinApp::SetRegistryKey(LPCTSTR key) {
    m_registryKey = key ? key : "";
    m_pszRegistryKey = m_registryKey.empty() ? nullptr : m_registryKey.c_str();
}

void CWinApp::SetProfilePath(const std::string& path) { m_profilePath = path; }
void CWinApp::SetProfileFolder(const std::string& configHome) { m_profileFolder = configHome; }

std::string CWinApp::GetProfilePath() const {
    if (!m_profilePath.empty()) return m_profilePath;
    if (!m_profileFolder.empty())
        return ProfileStore::PathIn(m_profileFolder, m_registryKey, m_appName);
    return ProfileStore::DefaultPath(m_registryKey, m_appName).value_or("");
}

ProfileStore CWinApp::Store() const { return ProfileStore(GetProfilePath()); }

BOOL CWinApp::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes) {
    if (!section || !entry) return FALSE;
    return Store().WriteBinary(section, entry, data, bytes) ? TRUE : FALSE;
}

// Both outputs are cleared before any check, so a caller may delete[] *data whatever the result.
// An empty stored value succeeds with a non-null array and a count of 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes) {
    if (data) *data = nullptr;
    if (bytes) *bytes = 0;
    if (!section || !entry || !data || !bytes) return FALSE;
    auto value = Store().GetBinary(section, entry);
    if (!value || value->size() > UINT_MAX) return FALSE;
    auto copy = std::make_unique<BYTE[]>(value->size());
    std::copy(value->begin(), value->end(), copy.get());
    *data = copy.release();
    *bytes = static_cast<UINT>(value->size());
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
    if (!section || !entry) return FALSE;
    return Store().WriteInt(section, entry, value) ? TRUE : FALSE;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
    std::optional<int> v;
    if (section && entry) v = Store().GetInt(section, entry);
    // A negative number wraps on the way to UINT: -1 comes back as the largest UINT.
    return static_cast<UINT>(v.value_or(defaultValue));
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
    if (!section) return FALSE;
    // The null entry is tested before the null value, so with both null the whole section goes.
    ProfileStore store = Store();
    if (!entry) return store.DeleteSection(section) ? TRUE : FALSE;
    if (!value) return store.DeleteEntry(section, entry) ? TRUE : FALSE;
    return store.WriteString(section, entry, value) ? TRUE : FALSE;
}

std::string CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
    std::optional<std::string> v;
    if (section && entry) v = Store().GetString(section, entry);
    return v ? *v : std::string(defaultValue ? defaultValue : "");
}

CWinApp* AfxGetApp() { return g_app; }

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_argc = argc;
    app->m_argv = argv;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
