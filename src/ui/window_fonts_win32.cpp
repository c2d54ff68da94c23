/*
 * Makes GDI fonts by face and character set; since the font mapper silently substitutes for a
 * missing face, the Cyrillic font is selected into a DC and checked before it is accepted.
 */
#include "ui/window_fonts_win32.h"

#include "platform/win32/wide_text_win32.h"

namespace kembro {
namespace {

// Whether the system gives `font` the face it asked for in that character set, not a stand-in.
bool IsAsked(HFONT font, const char* face, BYTE charset) {
  if (font == nullptr) return false;
  ScopedWindowDC screen(nullptr);
  ScopedSelection select(screen.get(), font);
  wchar_t given[LF_FACESIZE] = {};
  GetTextFaceW(screen.get(), LF_FACESIZE, given);
  // Both tests are needed, because the mapper may keep the face but change the character set.
  return lstrcmpiW(given, Utf8ToWide(face).c_str()) == 0 && GetTextCharset(screen.get()) == charset;
}

}  // namespace

HFONT CreateWindowFont(const char* face, int cellHeight, BYTE charset, bool underlined) {
  // A positive height means cell height; a negative one would mean character height.
  return CreateFontW(cellHeight, 0, 0, 0, FW_NORMAL, FALSE, underlined ? TRUE : FALSE, FALSE, charset,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     Utf8ToWide(face).c_str());
}

ScopedFont CreateCyrillicFont(const char* face, int cellHeight, bool underlined) {
  ScopedFont font(CreateWindowFont(face, cellHeight, RUSSIAN_CHARSET, underlined));
  if (IsAsked(font.get(), face, RUSSIAN_CHARSET)) return font;
  font.Reset();
  // This result is not checked, so it may hold null.
  return ScopedFont(CreateWindowFont(kCyrillicStandInFace, cellHeight, RUSSIAN_CHARSET, underlined));
}

}  // namespace kembro
