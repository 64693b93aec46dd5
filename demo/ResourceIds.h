#pragma once
// Numbers of the demonstration's resources, controls and commands. They are shared by
// the C++ sources and the templates under demo/res, so keep both in step.

#include "platform/base/BaseTypes.h"

namespace demo_ids {

// Resources. The strips and the cursor are the numbers the control itself loads: 200-203 the
// image strips, 204 the splitter cursor, 205-208 and 209 the same at twice the pixels.
constexpr UINT kMainDialog = 102;
constexpr UINT kManageDialog = 410;
constexpr UINT kPopupMenu = 400;

// Controls of the main dialog.
constexpr int kTabCtrl = 100;
constexpr int kPlaceholder = 160;
constexpr int kStyle1 = 300;
constexpr int kStyle2 = 301;
constexpr int kStyle3 = 302;
constexpr int kStyle4 = 303;
constexpr int kStyle5 = 319;  // the desktop-following style, added after the others
constexpr int kCaptionHidden = 304;
constexpr int kCaptionTop = 305;
constexpr int kCaptionBottom = 306;
constexpr int kLayout0 = 307;
constexpr int kLayout1 = 308;
constexpr int kLayout2 = 309;
constexpr int kLayout3 = 310;
constexpr int kAlignRight = 311;
constexpr int kAlignLeft = 312;
constexpr int kShowBorder = 313;
constexpr int kActiveSplitter = 314;
constexpr int kShowButtonText = 315;
constexpr int kShowButtonSeparators = 316;
constexpr int kShowMenuButton = 317;
constexpr int kHideEmptyButtonBar = 318;

// Commands of the popup menu.
constexpr int kShowMore = 401;
constexpr int kShowLess = 402;
constexpr int kItemsState = 403;

// Controls of the "Item's state" dialog.
constexpr int kItemList = 411;
constexpr int kUp = 412;
constexpr int kDown = 413;
constexpr int kReset = 414;

// Window ids of the eight items' list views: 100 for the first, then one more each.
constexpr int kFirstListId = 100;
constexpr int kItemCount = 8;

} // namespace demo_ids
