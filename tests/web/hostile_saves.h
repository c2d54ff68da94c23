// The hostile saves of the browser tests: saved paths, titles and addresses that would run
// script or add markup if a text reached a page unescaped. The history page (make_hostile) and
// the results page of a find (make_find_results) are written from the same set.
#pragma once

namespace kembro::web {

struct HostileSave {
  const char* title;
  const char* savedPath;
  const char* address;
};

// Each sets window.kembroRan to its own number if it runs.
inline constexpr HostileSave kHostileSaves[] = {
    {"Autofocus", "C:\\x\"\\autofocus\\onfocus=window.kembroRan=1//\\T.png", "http://example.com/a"},
    {"<img src=x onerror=window.kembroRan=2>", "C:\\Web\\img.html", "http://example.com/b"},
    {"Address", "C:\\Web\\address.html", "http://x/\"><script>window.kembroRan=3</script>"},
    {"Mouse over", "C:\\Web\\a\" onmouseover=\"window.kembroRan=4.html", "http://example.com/d"},
    {"Script address", "C:\\Web\\javascript:window.kembroRan=5", "http://example.com/e"},
    {"AT&T &copy; \"quoted\"", "C:\\Web\\Tom & Jerry #1 100%.html", "http://example.com/?a=1&copy=2"},
};

}  // namespace kembro::web
