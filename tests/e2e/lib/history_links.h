// The history page's links in a real browser: Debian's headless Chromium, run on the Linux side
// of the Wine rig (Wine starts a Linux program as it starts a Windows one), opens each page from
// its file and follows one link of it (history_links.mjs beside this file says how).
#pragma once

#include <string>
#include <vector>

namespace kembro::e2e {

struct LinkCheck {
  std::string page;    // the history page's Windows path (UTF-8)
  int index = 0;       // of the entry, in page order
  std::string target;  // the Windows path (UTF-8) of the file the entry's link is to reach
};

struct LinkResult {
  bool ok = false;
  std::string detail;  // the link's address, or why it failed
};

// One result per check, in order; every check fails alike when the browser could not be run
// within `timeoutMs`.
std::vector<LinkResult> FollowHistoryLinks(const std::vector<LinkCheck>& checks, unsigned timeoutMs);

}  // namespace kembro::e2e
