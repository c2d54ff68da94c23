#include "standin/standin_log.h"

#include "standin/standin_text.h"

namespace kembro::standin {

Log::Log(const std::string& path)
    : file_(CreateFileFor(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, CREATE_ALWAYS)) {}

void Log::Line(const std::string& text) {
  if (!file_) return;
  const std::string line = text + "\r\n";
  DWORD written = 0;
  WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace kembro::standin
