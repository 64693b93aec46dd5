#pragma once
// The few things SDL leaves undone on X11, done through libX11 itself (loaded
// only when a DISPLAY is named, so a program on Wayland never loads it):
// - the pointer's true screen position: SDL refreshes its global mouse state
//   only from events inside its windows, so once the pointer has left them it
//   keeps reporting the last point inside;
// - the keyboard focus: with no window manager SDL hands the X input focus to
//   every window it maps, with no window to fall back to when that one goes;
// - ownership and window types the window manager reads (WM_TRANSIENT_FOR,
//   _NET_WM_WINDOW_TYPE, _NET_WM_STATE), which SDL sets only for its own cases;
// - X errors that are harmless to us: SDL wakes its waiting loop by sending an
//   event to one of its windows over a second connection, which the server may
//   handle after the first connection destroyed that window; the BadWindow that
//   comes back would end the program in Xlib's default handler. A focus request
//   for a window that was unmapped meanwhile is just as harmless.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <optional>
#include <string>

struct SDL_Window;

class PELMORA_API SdlX11 {
public:
    // Nullopt when `window` is not on an X11 display (Wayland, say) or the
    // server does not answer; callers then fall back to SDL's own answer.
    static std::optional<POINT> QueryPointer(SDL_Window* window);
    // Which of the left, middle and right buttons the server holds down now
    // (bits 0, 1 and 2); nullopt without X11.
    static std::optional<unsigned> ButtonsDown(SDL_Window* window);

    // Installs, once, an error handler that lets BadWindow from sending an
    // event pass and hands every other error to the handler it replaces. Must
    // run before SDL opens the display: SDL puts back the handler it found
    // there before it closes its connections, and their last errors meet it.
    static void TolerateEventsToGoneWindows();

    // True when some client redirects the root window's map requests: a window
    // manager runs on the display DISPLAY names. False without X11 or a display.
    static bool WindowManagerRunning();

    // Xft.dpi from the resource database of the server DISPLAY names; nullopt when
    // there is none (or no X11).
    static std::optional<double> XftDpi();

    // The X window showing `window`; 0 when it is not an X11 window.
    static unsigned long XWindowOf(SDL_Window* window);

    // The X input focus on `window`'s display: a window id, 0 for None, 1 for
    // PointerRoot; nullopt without X11.
    struct Focus {
        unsigned long window = 0;
        int revertTo = 0;
    };
    static std::optional<Focus> CurrentFocus(SDL_Window* window);
    static void SetInputFocus(SDL_Window* anyOnDisplay, const Focus& focus);
    // Gives `window` the keyboard; when it goes, the focus falls back to the
    // root window (the pointer's window) rather than to nothing.
    static void FocusWindow(SDL_Window* window);

    // The frame a window manager will put around `window` (left, top, right, bottom
    // widths), asked before the window is mapped; nullopt when no answer comes.
    static std::optional<RECT> FrameExtents(SDL_Window* window);

    // What the window manager is told about a window. Types are the
    // _NET_WM_WINDOW_TYPE_ suffixes ("NORMAL", "DIALOG", "POPUP_MENU", "TOOLTIP").
    // A null owner removes WM_TRANSIENT_FOR. Only for windows not yet mapped.
    static void SetRole(SDL_Window* window, SDL_Window* owner, const std::string& type, bool modal);
    // Tells the window manager (through the Motif hints) which of resizing, minimising and
    // maximising the user may do to a decorated `window`; moving and closing always.
    static void SetFunctions(SDL_Window* window, bool resize, bool minimize, bool maximize);
    // Puts `window` in the window group led by `leader` (WM_HINTS), or in none when the
    // leader is null.
    static void SetGroupLeader(SDL_Window* window, SDL_Window* leader);
    // Gives `window` the icon its owner shows (_NET_WM_ICON, whoever set it there), so a
    // dialog or a message box shows its program's icon; nothing when the owner has none.
    static void ShareIcon(SDL_Window* owner, SDL_Window* window);
};
