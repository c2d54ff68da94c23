#include "app/intake_host_win32.h"

#include "platform/win32/text_win32.h"

namespace kembro {

std::string Win32IntakeHost::UnescapeUrl(const std::string& text) { return kembro::UnescapeUrl(text); }

std::string Win32IntakeHost::Utf8ToAnsi(const std::string& text) { return kembro::Utf8ToAnsi(text); }

}  // namespace kembro
