// Runs one fuzz target's entry point, outside libFuzzer, on a fixed set of inputs: the empty
// input, every single byte, and pseudo-random inputs of growing length from a fixed seed. It
// keeps every target building with the native tree and its promises checked on every test run
// (a broken promise aborts, which fails the test); the real search is `make fuzz`.
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main() {
  LLVMFuzzerTestOneInput(nullptr, 0);
  for (int byte = 0; byte < 256; ++byte) {
    const uint8_t one = static_cast<uint8_t>(byte);
    LLVMFuzzerTestOneInput(&one, 1);
  }
  uint32_t state = 0x4B454D42u;  // any fixed seed: the same inputs on every run
  std::vector<uint8_t> input;
  for (size_t length = 2; length <= 4096; length = length * 3 / 2 + 1) {
    for (int round = 0; round < 8; ++round) {
      input.resize(length);
      for (uint8_t& b : input) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
      }
      LLVMFuzzerTestOneInput(input.data(), input.size());
    }
  }
  return 0;
}
