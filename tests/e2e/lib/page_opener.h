// A stand-in for the program that opens .html files, registered in the machine's classes (the
// system's shell reads no others): the command line of each opened page is written to `record`,
// so a test sees which page the program asked the shell to open. The registration goes when
// the object does, and a .html class that was there before comes back.
#pragma once

#include <optional>
#include <string>

namespace kembro::e2e {

class PageOpener {
 public:
  explicit PageOpener(const std::string& record);
  ~PageOpener();
  PageOpener(const PageOpener&) = delete;
  PageOpener& operator=(const PageOpener&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace kembro::e2e
