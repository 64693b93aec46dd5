#pragma once
// An application object whose profile lives in a fresh temporary folder, removed at
// the end, so that persistence tests neither see nor touch a user's settings.

#include "platform/app/CWinApp.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace ctrltest {

class TestProfile {
public:
    CWinApp app{"PelmoraTabCtrlTest"};

    TestProfile() {
        std::string templ = (std::filesystem::temp_directory_path() / "pelmora-state-XXXXXX").string();
        if (::mkdtemp(templ.data())) folder_ = templ;
        app.SetProfilePath((folder_ / "profile.ini").string());
    }
    ~TestProfile() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    TestProfile(const TestProfile&) = delete;
    TestProfile& operator=(const TestProfile&) = delete;

    std::vector<std::uint8_t> Read() {
        BYTE* data = nullptr;
        UINT size = 0;
        std::vector<std::uint8_t> out;
        if (app.GetProfileBinary("PelmoraTabCtrl", "State", &data, &size) && data) out.assign(data, data + size);
        delete[] data;
        return out;
    }
    void Write(const std::vector<std::uint8_t>& bytes) {
        app.WriteProfileBinary("PelmoraTabCtrl", "State", bytes.data(), static_cast<UINT>(bytes.size()));
    }

private:
    std::filesystem::path folder_;
};

} // namespace ctrltest
