#pragma once
// The SDL side of the window system: the video subsystem, our SDL windows by
// id, the cursors, and the wait for the next event. Everything here runs on
// the one user-interface thread.

#include "platform/base/Export.h"
#include "platform/backend/sdl/SdlCursor.h"
#include "platform/backend/sdl/SdlEventTranslator.h"
#include "platform/backend/sdl/SdlVideo.h"
#include "platform/backend/sdl/SdlWindow.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The cursor shapes SDL has built in that our system cursors map onto.
enum class SdlSystemCursor { Arrow, IBeam, Wait, Cross, Hand, SizeNS, SizeWE, SizeNWSE, SizeNESW, SizeAll, No };

class PELMORA_API SdlSession {
public:
    // Null (and `error` set) when no display can be opened.
    static std::unique_ptr<SdlSession> Open(std::string* error = nullptr);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // The new window's id, 0 on failure.
    std::uint32_t OpenWindow(SdlWindowKind kind, SdlResize resize, SdlStacking stacking,
                             const std::string& title, const RECT& clientRect,
                             std::string* error = nullptr);
    void CloseWindow(std::uint32_t id);
    SdlWindow* Find(std::uint32_t id) const;

    // Blocks until at least one event arrived or `timeout` passed (nullopt:
    // no limit), then returns everything that is pending, translated.
    std::vector<SdlInput> Wait(std::optional<std::chrono::milliseconds> timeout);
    // What is pending now, without waiting.
    std::vector<SdlInput> Poll() { return Wait(std::chrono::milliseconds(0)); }

    // Wakes Wait from any thread; it then reports SdlInputKind::Wake. CanWake is false when
    // SDL has no event number left to give.
    bool CanWake() const { return wakeType_ != 0; }
    void Wake();

    // Milliseconds since SDL started; never goes back.
    std::uint64_t NowMs() const;
    // The pointer's position on the screen, over our windows or not.
    POINT GlobalCursorPos() const;
    void WarpCursor(POINT screen);
    // A window of ours went away or moved: the pointer may now be over
    // someone else's window without SDL telling us, so ask the server again.
    void ForgetPointer() { pointerOverUs_.reset(); }

    void SetSystemCursor(SdlSystemCursor shape);
    // False (and the cursor unchanged) when the image is unusable. `key` lets
    // a cursor made once be shown again without converting its pixels anew.
    bool SetImageCursor(std::uintptr_t key, int width, int height, POINT hotSpot,
                        const std::uint32_t* argb);
    void ForgetImageCursor(std::uintptr_t key);

    // While captured, SDL reports the pointer even outside our windows.
    enum class Capture { Release, Hold };
    void CaptureMouse(Capture capture);

    struct OpenTag {
        explicit OpenTag() = default;
    };
    SdlSession(OpenTag, std::unique_ptr<SdlVideo> video);

private:
    void Append(const union SDL_Event& event, std::vector<SdlInput>& out);

    std::unique_ptr<SdlVideo> video_;
    // Destroyed before the video subsystem closes: windows and cursors first.
    std::map<std::uint32_t, std::unique_ptr<SdlWindow>> windows_;
    std::map<SdlSystemCursor, SdlCursor> systemCursors_;
    std::map<std::uintptr_t, SdlCursor> imageCursors_;
    SdlEventTranslator translator_;
    // Where the last mouse event over one of our windows put the pointer; empty
    // once it has left them, when only the display server knows.
    std::optional<POINT> pointerOverUs_;
    std::uint32_t wakeType_ = 0;
};
