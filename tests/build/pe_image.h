// A reader for the parts of a Windows PE image that the build checks look at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kembro {

struct PeImage {
  uint16_t machine = 0;    // 0x8664 x86_64, 0x014C i386
  uint16_t subsystem = 0;  // 2 for a GUI program
  std::vector<std::string> importedDlls;  // as written in the import table
  std::vector<std::string> importedFunctions;  // by name, from every DLL
  std::vector<uint32_t> resourceTypes;    // the numeric resource types at the top level
  std::vector<std::string> namedResources;  // resource names (any type), upper case as stored
  uint32_t sizeOfImage = 0;
};

// Reads the image from its bytes; nothing when they are not a well-formed PE image.
std::optional<PeImage> ReadPeImage(const std::string& bytes);

}  // namespace kembro
