// The fonts of Kembro's own windows (the settings window, the Find window): "MS Sans Serif" of
// cell height 13, and its Cyrillic form for the texts with Cyrillic letters.
#pragma once

#include <windows.h>

#include "platform/win32/scoped_gdi.h"

namespace kembro {

// The face of the Cyrillic texts where "MS Sans Serif" has no Cyrillic form.
inline constexpr char kCyrillicStandInFace[] = "Tahoma";

// The font of cell height `cellHeight` of `face` in `charset`, underlined or not; null when the
// system makes none. The caller owns it.
HFONT CreateWindowFont(const char* face, int cellHeight, BYTE charset, bool underlined);

// `face` of `cellHeight` in its Cyrillic form, for the texts with Cyrillic letters where the
// ANSI code page is not 1251: "MS Sans Serif" has that form only on a Cyrillic system as a
// rule; elsewhere the system's dialog font, Tahoma, carries the Cyrillic letters at the same
// size instead of whatever wide face the font mapper would pick.
ScopedFont CreateCyrillicFont(const char* face, int cellHeight, bool underlined);

}  // namespace kembro
