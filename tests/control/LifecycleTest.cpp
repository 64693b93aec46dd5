// The control's window life: creation and its default fonts, the font setters, the
// image strips and splitter cursor from the resource store, size changes, the
// tooltip control's round trip and the relay of messages to it, and destruction.

#include "tests/control/CtrlWindowHarness.h"

#include "platform/core/CWnd.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/image/GdiplusBitmap.h"
#include "platform/res/CursorResource.h"
#include "platform/res/ResourceStore.h"
#include "platform/widgets/CToolTipCtrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using ctrltest::CtrlWindowHarness;

// Binary mode keeps the PNG bytes as they are. A file that cannot be opened gives an empty vector
// and no error here, so a wrong path shows up later as a picture that fails to load.
std::vector<BYTE> ReadArtwork(const char* name) {
    const auto path = std::filesystem::path(PELMORA_SOURCE_DIR) / "demo/res" / name;
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// The demo's artwork by resource number, loaded once.
const std::vector<BYTE>& Artwork(int which) {
    // The map is built on first use and then kept, so the returned references stay valid for the
    // resource tables that point into it. A number that is not listed makes at() throw.
    static const std::map<int, std::vector<BYTE>> files = {
        {200, ReadArtwork("strip-large.png")},          // 168 x 24
        {201, ReadArtwork("strip-large-disabled.png")}, // 168 x 24, palette
        {202, ReadArtwork("strip-small.png")},          // 112 x 16
        {203, ReadArtwork("strip-small-disabled.png")}, // 112 x 16, palette
    };
    return files.at(which);
}

// Builds the cursor in memory: 32 x 32 transparent pixels with one opaque black line in row 15,
// from column 4 to 27. The hot spot lies on that line.
const std::vector<BYTE>& SplitterCursorFile() {
    static const std::vector<BYTE> file = [] {
        CursorImage image;
        image.width = image.height = 32;
        image.hotSpot = POINT{15, 15};
        image.argb.assign(32 * 32, 0);
        for (int x = 4; x < 28; ++x) image.argb[15 * 32 + x] = 0xFF000000;
        return WriteMonochromeCursorFile(image);
    }();
    return file;
}

// Stands for a resource that exists but cannot be decoded, which has to end like a missing one.
const std::vector<BYTE> kNotAPng = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

// Resources registered for one test: number -> bytes (type "PNG", or "CURSOR" for 204).
class TestResources {
public:
    // The entries hold the address and size of the bytes, not a copy, so the vectors in the table
    // must outlive this object. The tests pass function-local statics or constants for that
    // reason.
    explicit TestResources(const std::map<int, const std::vector<BYTE>*>& table) {
        for (auto [id, bytes] : table)
            entries_.push_back(ResourceEntry{id, id == 204 ? kCursorResourceType : "PNG", bytes->data(), bytes->size()});
        // Registered only after the list is complete, because a growing vector moves its elements.
        // From here on the resources are available, until this object goes out of scope.
        registration_.emplace(entries_);
    }

private:
    std::vector<ResourceEntry> entries_;
    // Declared after the entries and therefore destroyed before them, so the registration never
    // refers to a list that is already gone.
    std::optional<ResourceRegistration> registration_;
};

// A null font gives a zeroed description, so a comparison fails cleanly instead of crashing.
LOGFONT LogFontOf(CFont* font) {
    LOGFONT lf{};
    if (font) font->GetLogFont(&lf);
    return lf;
}

// Compares height, weight, italic and face name. The remaining fields are left out, so two fonts
// that pass may still differ in those.
bool SameDescription(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

LOGFONT DefaultGuiFont() {
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    return lf;
}

TEST(Lifecycle, CreateFillsOnlyTheFontsStillEmpty) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 500},
                                nullptr, 0));
    PelmoraTabCtrl ctrl;
    LOGFONT big = DefaultGuiFont();
    big.lfHeight = -20;
    ASSERT_TRUE(ctrl.SetCaptionFont(&big));
    // The font object exists before the window does, but has no handle yet. An empty handle is
    // what tells Create that a font still has to be filled in.
    EXPECT_EQ(ctrl.GetStripeFont()->GetSafeHandle(), nullptr);

    ASSERT_TRUE(ctrl.Create(&parent, WS_VISIBLE, RECT{0, 0, 200, 400}, 7));
    EXPECT_EQ(ctrl.GetDlgCtrlID(), 7);
    // The caption font set beforehand survives the creation with its height of -20, while the two
    // empty ones get the default description.
    EXPECT_EQ(LogFontOf(ctrl.GetCaptionFont()).lfHeight, -20);
    EXPECT_TRUE(SameDescription(LogFontOf(ctrl.GetStripeFont()), DefaultGuiFont()));
    EXPECT_TRUE(SameDescription(LogFontOf(ctrl.GetButtonFont()), DefaultGuiFont()));
    EXPECT_NE(ctrl.GetStripeFont()->GetSafeHandle(), ctrl.GetButtonFont()->GetSafeHandle()) << "own copies";
    // The caller passed WS_VISIBLE alone, so Create adds these styles itself. Clipping children
    // keeps the control from painting over the item windows.
    EXPECT_TRUE(ctrl.GetStyle() & WS_CHILD);
    EXPECT_TRUE(ctrl.GetStyle() & WS_CLIPCHILDREN);
    EXPECT_TRUE(ctrl.GetStyle() & WS_CLIPSIBLINGS);
    // Windows sends double-click messages only to classes with this style.
    EXPECT_TRUE(::GetClassLong(ctrl.GetSafeHwnd(), GCL_STYLE) & CS_DBLCLKS);
    // Without a class brush the system does not erase the background before painting, which would
    // otherwise show as flicker.
    EXPECT_EQ(::GetClassLongPtr(ctrl.GetSafeHwnd(), GCLP_HBRBACKGROUND), 0u);
}

TEST(Lifecycle, GenericCreateForwardsStyleRectParentAndId) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 500},
                                nullptr, 0));
    PelmoraTabCtrl ctrl;
    // The call goes through the base class to use its signature with a class name and a title,
    // which the control's own Create does not take.
    CWnd& asWindow = ctrl;
    ASSERT_TRUE(asWindow.Create("Ignored", "ignored", WS_VISIBLE, RECT{5, 6, 105, 206}, &parent, 9));
    RECT r{};
    ctrl.GetClientRect(&r);
    // The rectangle from 5, 6 to 105, 206 gives a client area of 100 x 200, so the frame takes
    // nothing away.
    EXPECT_EQ(ctrltest::RectText(r), "0,0,100,200");
    EXPECT_EQ(ctrl.GetDlgCtrlID(), 9);
    // The title passed in is dropped, and so is the class name; style, rectangle, parent and id
    // are passed on.
    EXPECT_EQ(ctrl.GetWindowTextString(), "");
}

TEST(Lifecycle, FailedCreateLeavesFontsEmpty) {
    PelmoraTabCtrl ctrl;
    CWnd dead; // never created: a child without a parent window cannot be made
    EXPECT_FALSE(ctrl.Create(&dead, WS_VISIBLE, RECT{0, 0, 10, 10}, 1));
    EXPECT_EQ(ctrl.GetSafeHwnd(), nullptr);
    // The fonts are filled only once the window exists, so a failed attempt leaves the control as
    // it was.
    EXPECT_EQ(ctrl.GetCaptionFont()->GetSafeHandle(), nullptr);
}

TEST(Lifecycle, FontSettersCopyAndRefuseWhatTheyCannotRead) {
    PelmoraTabCtrl ctrl;
    CFont theirs;
    LOGFONT lf = DefaultGuiFont();
    lf.lfHeight = -17;
    ASSERT_TRUE(theirs.CreateFontIndirect(&lf));
    ASSERT_TRUE(ctrl.SetButtonFont(&theirs));
    EXPECT_NE(ctrl.GetButtonFont()->GetSafeHandle(), theirs.GetSafeHandle());
    // The original is deleted on purpose. Had the control kept the caller's handle, the
    // description read next would no longer be there.
    theirs.DeleteObject();
    EXPECT_EQ(LogFontOf(ctrl.GetButtonFont()).lfHeight, -17) << "survives the caller's font";

    // A refused call has to keep the old font, and comparing handles shows that it was not even
    // recreated.
    const HGDIOBJ kept = ctrl.GetButtonFont()->GetSafeHandle();
    CFont empty;
    EXPECT_FALSE(ctrl.SetButtonFont(&empty));
    // The casts choose the overload: a bare nullptr would fit both the CFont and the LOGFONT
    // version.
    EXPECT_FALSE(ctrl.SetButtonFont(static_cast<CFont*>(nullptr)));
    EXPECT_FALSE(ctrl.SetButtonFont(static_cast<const LOGFONT*>(nullptr)));
    EXPECT_EQ(ctrl.GetButtonFont()->GetSafeHandle(), kept);
}

// The two slots are loaded independently, and ok is true only when both are filled. The sizes
// describe a single picture, not the whole strip.
struct StripCase {
    const char* name;
    std::map<int, const std::vector<BYTE>*> resources;
    bool ok;
    bool normal, disabled;
    int width, height;
};

// The large picture width is a fixed 24, while the height comes from whichever strip was loaded:
// the third case puts a strip 16 high under 201 and expects 24 x 16. The fourth case registers the
// unrelated number 202, because with nothing registered the library's own pictures would be used.
const std::vector<StripCase>& StripCases() {
    static const std::vector<StripCase> cases = {
        {"both", {{200, &Artwork(200)}, {201, &Artwork(201)}}, true, true, true, 24, 24},
        {"disabledMissing", {{200, &Artwork(200)}}, false, true, false, 24, 24},
        {"normalMissingHeightFromDisabled", {{201, &Artwork(203)}}, false, false, true, 24, 16},
        {"bothMissing", {{202, &Artwork(202)}}, false, false, false, 0, 0},
        {"normalNotAPng", {{200, &kNotAPng}, {201, &Artwork(201)}}, false, false, true, 24, 24},
    };
    return cases;
}

TEST(Lifecycle, LargeStripsFromResources) {
    for (const StripCase& c : StripCases()) {
        // Created anew in each pass, so the resources of one case are gone before the next
        // registers its own.
        TestResources resources(c.resources);
        CtrlWindowHarness h(0, 0);
        EXPECT_EQ(h.ctrl.LoadLargeImages(), c.ok) << c.name;
        EXPECT_EQ(h.ctrl.GetLargeImages() != nullptr, c.normal) << c.name;
        EXPECT_EQ(h.ctrl.GetLargeImagesDisabled() != nullptr, c.disabled) << c.name;
        EXPECT_EQ(h.ctrl.GetLargeImageWidth(), c.width) << c.name;
        EXPECT_EQ(h.ctrl.GetLargeImageHeight(), c.height) << c.name;
    }
}

TEST(Lifecycle, SmallStripsFromResources) {
    TestResources resources({{202, &Artwork(202)}, {203, &Artwork(203)}});
    CtrlWindowHarness h(0, 0);
    EXPECT_TRUE(h.ctrl.LoadSmallImages());
    EXPECT_EQ(h.ctrl.GetSmallImageWidth(), 16);
    EXPECT_EQ(h.ctrl.GetSmallImageHeight(), 16);
    // The strip is kept whole: 112 pixels hold seven pictures of 16.
    EXPECT_EQ(h.ctrl.GetSmallImages()->GetWidth(), 112u);
}

TEST(Lifecycle, ReloadReplacesAndAFailedSlotStaysEmpty) {
    CtrlWindowHarness h(0, 0);
    {
        // The inner scope limits the registration to the first load, so the second one sees its
        // own table and nothing else.
        TestResources resources({{200, &Artwork(200)}, {201, &Artwork(201)}});
        ASSERT_TRUE(h.ctrl.LoadLargeImages());
    }
    Gdiplus::Bitmap* first = h.ctrl.GetLargeImages();
    ASSERT_NE(first, nullptr);
    {
        TestResources resources({{200, &Artwork(200)}});
        EXPECT_FALSE(h.ctrl.LoadLargeImages());
    }
    EXPECT_NE(h.ctrl.GetLargeImages(), nullptr);
    // A slot is emptied even when its reload fails. Keeping the old bitmap could pair a new normal
    // strip with a disabled one that does not belong to it.
    EXPECT_EQ(h.ctrl.GetLargeImagesDisabled(), nullptr) << "not the old bitmap";
}

TEST(Lifecycle, StripsMadeByTheProgramNeedACellSize) {
    const auto strip = [](int width, int height) {
        return std::make_unique<Gdiplus::Bitmap>(width, height, Gdiplus::PixelFormat32bppARGB);
    };
    PelmoraTabCtrl ctrl;
    // The strips are handed over as unique_ptr, so the control owns them from here on. A strip 60
    // wide with cells of 20 holds three pictures.
    ASSERT_TRUE(ctrl.SetSmallImages(strip(60, 20), strip(60, 20), SIZE{20, 20}));
    Gdiplus::Bitmap* kept = ctrl.GetSmallImages();
    // One side that is zero or negative is enough for a refusal, and the old strips and sizes stay
    // in place.
    for (const SIZE empty : {SIZE{0, 20}, SIZE{20, 0}, SIZE{-1, 20}}) {
        EXPECT_FALSE(ctrl.SetSmallImages(strip(60, 20), nullptr, empty)) << empty.cx << " x " << empty.cy;
        EXPECT_EQ(ctrl.GetSmallImages(), kept) << "nothing changes";
        EXPECT_EQ(ctrl.GetSmallImageWidth(), 20);
    }
    // A single strip is accepted as long as the cell size is valid. This call replaces both slots,
    // so the earlier normal strip is gone.
    ASSERT_TRUE(ctrl.SetSmallImages(nullptr, strip(30, 10), SIZE{10, 10}));
    EXPECT_EQ(ctrl.GetSmallImages(), nullptr);
    EXPECT_NE(ctrl.GetSmallImagesDisabled(), nullptr);
    EXPECT_EQ(ctrl.GetSmallImageHeight(), 10);
    // An empty size is allowed when there are no pictures at all; this is how the strips are
    // removed.
    ASSERT_TRUE(ctrl.SetLargeImages(nullptr, nullptr, SIZE{}));
    EXPECT_EQ(ctrl.GetLargeImageWidth(), 0) << "no pictures, no picture size";
}

// A program without resources of its own (built with nothing but the compiler flags, say)
// gets the library's pictures and cursor; once it has resources, only its own count.
TEST(Lifecycle, WithoutProgramResourcesTheLibrarysOwnServe) {
    // The fallback is used only while nothing is registered, so a registration left over from
    // another test would make the rest of this one meaningless.
    ASSERT_EQ(AfxGetResourceHandle(), nullptr);
    CtrlWindowHarness h(0, 0);
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    ASSERT_TRUE(h.ctrl.LoadImageFromResource(200, bitmap));
    EXPECT_EQ(bitmap->GetWidth(), 168u);
    EXPECT_TRUE(h.ctrl.LoadLargeImages());
    ASSERT_NE(h.ctrl.GetLargeImagesDisabled(), nullptr);
    EXPECT_EQ(h.ctrl.GetLargeImageHeight(), 24);
    EXPECT_TRUE(h.ctrl.LoadSmallImages());
    EXPECT_EQ(h.ctrl.GetSmallImageWidth(), 16);
    EXPECT_EQ(h.ctrl.GetSmallImages()->GetWidth(), 112u);
    EXPECT_TRUE(h.ctrl.LoadSplitterCursor());
    EXPECT_NE(h.ctrl.GetSplitterCursor(), nullptr);

    TestResources resources({{200, &Artwork(202)}}); // the small strip as the large one
    EXPECT_FALSE(h.ctrl.LoadLargeImages()) << "the library's 201 does not fill the program's gap";
    ASSERT_NE(h.ctrl.GetLargeImages(), nullptr);
    // The width tells the sources apart: the program's strip is 112 wide, the library's large one
    // 168.
    EXPECT_EQ(h.ctrl.GetLargeImages()->GetWidth(), 112u);
    EXPECT_EQ(h.ctrl.GetLargeImagesDisabled(), nullptr);
    EXPECT_FALSE(h.ctrl.LoadSplitterCursor());
}

TEST(Lifecycle, SplitterCursorFromResourcesAndReload) {
    CtrlWindowHarness h(0, 0);
    {
        TestResources resources({{204, &SplitterCursorFile()}});
        ASSERT_TRUE(h.ctrl.LoadSplitterCursor());
    }
    // Only the handle value is kept. The control owns the cursor, so after the failed reload this
    // value no longer names a live cursor.
    const HCURSOR first = h.ctrl.GetSplitterCursor();
    ASSERT_NE(first, nullptr);
    {
        TestResources resources({{200, &Artwork(200)}}); // a module, but no cursor 204
        EXPECT_FALSE(h.ctrl.LoadSplitterCursor());
    }
    EXPECT_EQ(h.ctrl.GetSplitterCursor(), nullptr);
    EXPECT_FALSE(::DestroyCursor(first)) << "the first cursor was destroyed by the reload";

    TestResources resources({{204, &SplitterCursorFile()}});
    ASSERT_TRUE(h.ctrl.LoadSplitterCursor());
    // Moving over the splitter makes the control set the cursor. The splitter has a rectangle even
    // without items, so an empty control is enough here.
    h.MoveTo(CtrlWindowHarness::Center(h.ctrl.GetSplitterRect()));
    EXPECT_EQ(::GetCursor(), h.ctrl.GetSplitterCursor());
}

TEST(Lifecycle, SizeChangeLaysOutAgain) {
    CtrlWindowHarness h;
    EXPECT_EQ(ctrltest::RectText(h.ctrl.GetSplitterRect()), "1,185,199,191");
    h.ctrl.MoveWindow(20, 20, 300, 500, TRUE);
    // The new size alone brings the new layout, without a call to Update. The control is 100 wider
    // and 100 taller; the stripes keep their height, so the splitter moves from 185 to 285 and the
    // windows area takes up the difference.
    EXPECT_EQ(ctrltest::RectText(h.ctrl.GetSplitterRect()), "1,285,299,291");
    RECT placed{};
    ::GetWindowRect(h.Item(0)->wnd, &placed);
    // GetWindowRect gives screen coordinates, while the control's areas are in its client
    // coordinates.
    h.ctrl.ScreenToClient(&placed);
    EXPECT_EQ(ctrltest::RectText(placed), "1,22,299,285");
}

TEST(Lifecycle, CreateOnAControlWithItemsClearsOnlyTheSelection) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 500},
                                nullptr, 0));
    PelmoraTabCtrl ctrl;
    ctrl.AddItem(nullptr, "First", -1, -1);
    PelmoraTabCtrl::Item* second = ctrl.AddItem(nullptr, "Second", -1, -1);
    // Selecting works before there is a window. The second item is chosen so that the selection
    // cleared by Create can be told apart from the default choice of the first.
    ctrl.SelectItem(second);
    ASSERT_EQ(ctrl.GetSelected(), second);
    // The creation's first size change lays out and picks the first selectable item.
    ASSERT_TRUE(ctrl.Create(&parent, WS_VISIBLE, RECT{0, 0, 200, 400}, 1));
    EXPECT_EQ(ctrl.GetItemCount(), 2);
    ASSERT_NE(ctrl.GetSelected(), nullptr);
    EXPECT_EQ(ctrl.GetSelected()->text, "First");
}

// A tooltip control that counts the messages relayed to it.
class CountingToolTipCtrl : public CToolTipCtrl {
public:
    int relayed = 0;
    UINT lastRelayed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The lParam of this message points to the MSG being relayed, so the original message can
        // be read from it before the base class handles it.
        if (message == TTM_RELAYEVENT) {
            ++relayed;
            lastRelayed = reinterpret_cast<const MSG*>(lParam)->message;
        }
        return CToolTipCtrl::WindowProc(message, wParam, lParam);
    }
};

// Shows the ownership rule for tooltip controls: the provider allocates one in CreateToolTip, the
// control uses it, and the same pointer comes back through DestroyToolTip to be deleted.
class CountingToolTip : public PelmoraTabCtrl::ToolTip {
public:
    int created = 0;
    std::vector<CToolTipCtrl*> destroyed;
    bool failCreate = false;

    CToolTipCtrl* CreateToolTip(PelmoraTabCtrl* ctrl) override {
        // Counted before the failure check, so refused attempts are included in the number.
        ++created;
        if (failCreate) return nullptr;
        auto tip = std::make_unique<CountingToolTipCtrl>();
        // If the window cannot be made, the unique_ptr frees the object; release gives it away
        // only after success.
        if (!tip->Create(ctrl)) return nullptr;
        return tip.release();
    }
    void DestroyToolTip(CToolTipCtrl* tip) override {
        // The pointer is noted before the object is deleted, and the window is destroyed while the
        // object still exists. Afterwards the recorded value may be compared but not dereferenced.
        destroyed.push_back(tip);
        tip->DestroyWindow();
        delete tip;
    }
    bool HasToolTip(PelmoraTabCtrl*, PelmoraTabCtrl::Item*) override { return true; }
};

TEST(Lifecycle, TooltipControlMadeByTheFirstLayoutAndHandedBackOnDestroy) {
    CountingToolTip provider;
    auto h = std::make_unique<CtrlWindowHarness>(0, 0);
    h->ctrl.SetToolTip(&provider);
    // Setting the provider creates nothing yet; the tooltip control is requested by the next
    // layout. The first Update fails (created is 1), the second succeeds (2), and the third finds
    // one in place and does not ask again.
    EXPECT_EQ(h->ctrl.GetToolTipCtrl(), nullptr);
    provider.failCreate = true;
    h->ctrl.Update();
    EXPECT_EQ(h->ctrl.GetToolTipCtrl(), nullptr);
    provider.failCreate = false;
    h->ctrl.Update();
    h->ctrl.Update();
    EXPECT_EQ(provider.created, 2) << "asked again after a failure, then kept";
    CToolTipCtrl* tip = h->ctrl.GetToolTipCtrl();
    ASSERT_NE(tip, nullptr);

    HWND itemWindow = nullptr;
    {
        auto w = std::make_unique<CWnd>();
        ASSERT_TRUE(w->Create(AfxRegisterWndClass(0), "", WS_CHILD, RECT{}, &h->ctrl, 55));
        h->ctrl.AddItem(w->GetSafeHwnd(), "Late", -1, -1);
        itemWindow = w->GetSafeHwnd();
        // The harness takes over the window object, so it is still there when the control's window
        // is destroyed.
        h->windows.push_back(std::move(w));
    }
    h->ctrl.DestroyWindow();
    // Comparing the whole list checks two things at once: the tooltip came back exactly once, and
    // it was the one that had been created.
    EXPECT_EQ(provider.destroyed, std::vector<CToolTipCtrl*>{tip});
    EXPECT_EQ(h->ctrl.GetToolTipCtrl(), nullptr);
    EXPECT_EQ(h->ctrl.GetItemCount(), 0);
    EXPECT_EQ(h->ctrl.GetSelected(), nullptr);
    (void)itemWindow;
}

TEST(Lifecycle, DestroyLeavesItemWindowsToTheirOwner) {
    CtrlWindowHarness h(3, 3);
    CWnd other;
    // The window is a child of the parent and not of the control. A child of the control would be
    // destroyed along with it by Windows, whatever the control does.
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 5, 5}, &h.parent, 77));
    h.ctrl.AddItem(other.GetSafeHwnd(), "Foreign", -1, -1);
    // Shown explicitly after being added, so the last check starts from a visible window whatever
    // adding it did.
    other.ShowWindow(SW_SHOW);
    h.ctrl.DestroyWindow();
    EXPECT_TRUE(::IsWindow(other.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(other.GetSafeHwnd())) << "neither destroyed nor hidden";
    EXPECT_EQ(h.ctrl.GetItemCount(), 0);
}

TEST(Lifecycle, MessagesForTheControlAndItsChildrenReachTheTooltip) {
    CountingToolTip provider;
    CtrlWindowHarness h;
    h.ctrl.SetToolTip(&provider);
    h.ctrl.Update();
    // The cast gives access to the counters and is null if the control holds some other tooltip
    // object.
    auto* tip = dynamic_cast<CountingToolTipCtrl*>(h.ctrl.GetToolTipCtrl());
    ASSERT_NE(tip, nullptr);
    // Creation and layout may already have relayed messages, so counting starts again here.
    tip->relayed = 0;
    h.MoveTo(CtrlWindowHarness::Center(h.Item(6)->rect));
    EXPECT_GE(tip->relayed, 1);
    EXPECT_EQ(tip->lastRelayed, static_cast<UINT>(WM_MOUSEMOVE));

    const int before = tip->relayed;
    // The mouse message for this point goes to the item's window and not to the control, so the
    // relay has to cover messages for child windows as well.
    h.MoveTo(POINT{100, 100}); // over the selected item's window
    EXPECT_GT(tip->relayed, before);
}

} // namespace

namespace {

// Destroying the control object, not only its window, hands the tooltip control back
// exactly once and leaves nothing behind (the sanitizer build checks the leaks).
TEST(Lifecycle, DestroyingTheControlObjectHandsTheTooltipBackOnce) {
    // Declared before the control, so it is still alive when the control hands back the tooltip
    // from its destructor, even if an assertion ends the test early.
    CountingToolTip provider;
    CtrlWindowHarness h(0, 0);
    auto ctrl = std::make_unique<PelmoraTabCtrl>();
    ASSERT_TRUE(ctrl->Create(&h.parent, WS_VISIBLE, RECT{230, 20, 330, 220}, 2));
    ctrl->SetToolTip(&provider);
    {
        // The registration ends with this block, before the control is destroyed; the bitmaps and
        // the cursor it has loaded are then its own to free.
        TestResources resources({{200, &Artwork(200)}, {201, &Artwork(201)}, {204, &SplitterCursorFile()}});
        ASSERT_TRUE(ctrl->LoadLargeImages());
        ASSERT_TRUE(ctrl->LoadSplitterCursor());
    }
    ctrl->AddItem(nullptr, "One", 0, 0);
    ctrl->Update();
    ASSERT_NE(ctrl->GetToolTipCtrl(), nullptr);
    // Copied beforehand, because the control object can no longer be asked once it is gone.
    const HWND window = ctrl->GetSafeHwnd();
    ctrl.reset();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(provider.created, 1);
    EXPECT_EQ(provider.destroyed.size(), 1u);
}

} // namespace
