/*
 * Finds the catalogs of gettext domains, binds each domain once and looks texts up in it.
 * Translate and Folder go through BindLocked, which keeps its answers in one process-wide map; a
 * single mutex guards that map and the resource domain. Resource does not bind, so it relies on
 * SetResourceDomain having done so.
 */
#include "platform/app/TextDomain.h"

#include <dlfcn.h>
#include <libintl.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// An empty folder is kept too, so a domain without a catalog is searched for only once.
std::map<std::string, std::string>& Bound() {
    static std::map<std::string, std::string> bound;
    return bound;
}

std::string& ResourceDomain() {
    static std::string domain;
    return domain;
}

// A folder holds a domain when some language below it has the domain's catalog.
bool Holds(const std::filesystem::path& folder, const std::string& domain) {
    std::error_code ec;
    // A missing or unreadable folder ends the loop without a throw. A language lacking the catalog
    // may leave an error in ec, but increment sets it anew before the loop tests it.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (std::filesystem::is_regular_file(it->path() / "LC_MESSAGES" / (domain + ".mo"), ec)) return true;
    }
    return false;
}

std::string FindFolder(const std::string& domain, const void* anchor) {
    std::vector<std::filesystem::path> candidates;
    Dl_info info{};
    // The anchor's address tells which loaded binary holds it; links are resolved so that the
    // relative folders start from its real place.
    if (dladdr(anchor, &info) != 0 && info.dli_fname && *info.dli_fname) {
        std::error_code ec;
        std::filesystem::path binary = std::filesystem::canonical(info.dli_fname, ec);
        if (!ec) {
            // The library sits in <prefix>/<libdir>, a program in <prefix>/<bindir>.
            candidates.push_back(binary.parent_path() / PELMORA_LOCALE_FROM_LIBDIR);
            candidates.push_back(binary.parent_path() / PELMORA_LOCALE_FROM_BINDIR);
        }
    }
    candidates.emplace_back(PELMORA_INSTALL_LOCALEDIR);
    candidates.emplace_back(PELMORA_BUILD_LOCALEDIR);
    for (const auto& folder : candidates) {
        if (Holds(folder, domain)) return folder.lexically_normal().string();
    }
    return {};
}

// The caller must hold the lock. The anchor counts only on a domain's first call. The reference
// stays good after later insertions, since map entries do not move.
const std::string& BindLocked(const std::string& domain, const void* anchor) {
    auto found = Bound().find(domain);
    if (found != Bound().end()) return found->second;
    std::string folder = FindFolder(domain, anchor ? anchor : reinterpret_cast<const void*>(&TextDomain::Library));
    if (!folder.empty()) bindtextdomain(domain.c_str(), folder.c_str());
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
    return Bound().emplace(domain, std::move(folder)).first->second;
}

}  // namespace

const char* TextDomain::Library(const char* text) { return Translate(kLibrary, text); }

const char* TextDomain::Translate(const char* domain, const char* text, const void* anchor) {
    if (!text || !*text || !domain || !*domain) return text;
    {
        std::lock_guard<std::mutex> hold(Lock());
        BindLocked(domain, anchor);
    }
    // dgettext gives back the text pointer itself when it finds no translation, so the result may
    // live no longer than the argument.
    return dgettext(domain, text);
}

std::string TextDomain::Folder(const char* domain, const void* anchor) {
    if (!domain || !*domain) return {};
    std::lock_guard<std::mutex> hold(Lock());
    return BindLocked(domain, anchor);
}

bool TextDomain::IsRightToLeft() {
    // TRANSLATORS: not shown; it tells which way the language reads. Translate it as
    // "default:RTL" for a language written right to left (Arabic, Hebrew), else as
    // "default:LTR" (the same text: a catalog without it would let a later language decide).
    return std::strcmp(Library("default:LTR"), "default:RTL") == 0;
}

void TextDomain::SetResourceDomain(const std::string& domain, const void* anchor) {
    std::lock_guard<std::mutex> hold(Lock());
    ResourceDomain() = domain;
    if (!domain.empty()) BindLocked(domain, anchor);
}

std::string TextDomain::Resource(const std::string& text) {
    std::string domain;
    {
        std::lock_guard<std::mutex> hold(Lock());
        // Copied so that the lookup runs without the lock.
        domain = ResourceDomain();
    }
    if (domain.empty() || text.empty()) return text;
    return dgettext(domain.c_str(), text.c_str());
}
