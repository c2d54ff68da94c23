// One ordered record of what a run did to the world outside it: the fakes of the clock and the
// desktop seams append to the same transcript, so a test states the whole sequence of sleeps,
// input and messages at once, in the words the stand-in browser logs what its dialog received.
#pragma once

#include <string>
#include <vector>

namespace kembro {

class Transcript {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // Every line followed by "\n", for a failure message.
  std::string Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace kembro
