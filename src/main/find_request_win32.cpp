#include "main/find_request_win32.h"

namespace kembro {

// Until the find run is here, nothing is found and nothing is shown: the Find window stays open.
bool RunFindAndOpen(const Intake&, FileSystem&, Codepage&, const std::string&, FindOrder) { return false; }

}  // namespace kembro
