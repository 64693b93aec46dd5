#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes (permissions are restored first so removal cannot fail).

#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Whole-file helpers for checking what code under test left on disk.
    static std::string Read(const std::string& path);
    static void Write(const std::string& path, const std::string& text);
    // Names in a folder, without "." and "..", sorted.
    static std::vector<std::string> List(const std::string& folder);

private:
    std::string m_path;
};
