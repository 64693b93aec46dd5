#include "platform/backend/sdl/BackendFactory.h"

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/AppearanceChange.h"
#include "platform/core/DisplayScale.h"

#if PELMORA_WITH_ATK_BRIDGE
#include "platform/atk/AtkBridge.h"
#include "platform/desktop/DesktopAppearance.h"
#endif

namespace {

BackendSelection Headless(std::string message) {
    BackendSelection selection;
    // The in-memory screen claims the scale a desktop would be given (PELMORA_SCALE or
    // GDK_SCALE), so its screenshots show the program as drawn there.
    auto headless = std::make_unique<HeadlessBackend>(SIZE{1280, 800}, DisplayScale::FromEnvironment(std::nullopt));
    // Taken before the move empties the pointer. It does not own the object and is valid only as
    // long as selection.backend keeps it.
    selection.headless = headless.get();
    selection.backend = std::move(headless);
    selection.message = std::move(message);
    return selection;
}

}  // namespace

BackendSelection BackendFactory::Create(BackendChoice choice) {
    // PELMORA_COLOR_SCHEME (and PELMORA_ACCENT_COLOR) choose the look for users and tests; the
    // in-memory screen takes nothing else, so its screenshots come out the same everywhere.
    const std::optional<Appearance> chosen = Appearance::FromEnvironment();
    AppearanceChange::Apply(chosen.value_or(Appearance{}));
    if (choice == BackendChoice::Headless) return Headless({});
    std::string error;
    std::unique_ptr<SdlBackend> sdl = SdlBackend::Create(&error);
    if (sdl) {
        BackendSelection selection;
#if PELMORA_WITH_ATK_BRIDGE
        selection.accessibility = AtkBridge::Start(*sdl);
        // An override (above) is the user's word; otherwise the desktop's scheme is followed.
        if (!chosen) selection.appearance = DesktopAppearance::Start(*sdl, selection.accessibility != nullptr);
#endif
        selection.backend = std::move(sdl);
        return selection;
    }
    if (choice == BackendChoice::Auto) return Headless(error + ": running headless");
    BackendSelection failed;
    failed.message = "cannot open a display: " + error;
    return failed;
}
