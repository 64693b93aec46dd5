/*
 * Makes a uniquely named folder; mkdtemp rewrites the X's in place, so path_ is set only on
 * success. Removal errors are ignored.
 */
#include "bench/support/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

ScratchFolder::ScratchFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "pelmora-bench-XXXXXX").string();
    if (::mkdtemp(templ.data())) path_ = templ;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}
