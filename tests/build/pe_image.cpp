#include "pe_image.h"

#include <cstring>

namespace kembro {
namespace {

struct Reader {
  const std::string& bytes;
  bool ok = true;

  uint32_t U(size_t offset, size_t width) {
    if (offset + width > bytes.size()) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return v;
  }
  uint16_t U16(size_t offset) { return static_cast<uint16_t>(U(offset, 2)); }
  uint32_t U32(size_t offset) { return U(offset, 4); }
};

struct Section {
  uint32_t address, size, rawOffset;
};

}  // namespace

std::optional<PeImage> ReadPeImage(const std::string& bytes) {
  Reader r{bytes};
  if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0) return std::nullopt;
  const uint32_t pe = r.U32(0x3C);
  if (!r.ok || pe + 24 > bytes.size() || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return std::nullopt;
  PeImage image;
  image.machine = r.U16(pe + 4);
  const uint16_t sectionCount = r.U16(pe + 6);
  const uint16_t optionalSize = r.U16(pe + 20);
  const size_t optional = pe + 24;
  const uint16_t magic = r.U16(optional);
  if (magic != 0x10B && magic != 0x20B) return std::nullopt;
  image.sizeOfImage = r.U32(optional + 56);
  image.subsystem = r.U16(optional + 68);
  const size_t directories = optional + (magic == 0x20B ? 112 : 96);

  std::vector<Section> sections;
  const size_t table = optional + optionalSize;
  for (uint16_t i = 0; i < sectionCount; ++i) {
    const size_t s = table + 40u * i;
    sections.push_back({r.U32(s + 12), std::max(r.U32(s + 8), r.U32(s + 16)), r.U32(s + 20)});
  }
  auto offsetOf = [&](uint32_t rva) -> std::optional<size_t> {
    for (const auto& s : sections) {
      if (rva >= s.address && rva < s.address + s.size) return rva - s.address + s.rawOffset;
    }
    return std::nullopt;
  };
  auto stringAt = [&](size_t offset) {
    std::string out;
    while (offset < bytes.size() && bytes[offset] != '\0') out += bytes[offset++];
    return out;
  };

  if (const uint32_t importRva = r.U32(directories + 8); importRva != 0) {
    const auto at = offsetOf(importRva);
    if (!at) return std::nullopt;
    for (size_t d = *at; r.U32(d + 12) != 0 && r.ok; d += 20) {
      const auto name = offsetOf(r.U32(d + 12));
      if (!name) return std::nullopt;
      image.importedDlls.push_back(stringAt(*name));
      // The lookup table (or, without one, the address table) lists the functions; entries
      // with the top bit set are imported by ordinal and have no name.
      const uint32_t lookupRva = r.U32(d) != 0 ? r.U32(d) : r.U32(d + 16);
      const auto lookup = offsetOf(lookupRva);
      if (!lookup) return std::nullopt;
      const size_t width = magic == 0x20B ? 8 : 4;
      for (size_t t = *lookup;; t += width) {
        const uint64_t entry = width == 8 ? (uint64_t(r.U32(t + 4)) << 32) | r.U32(t) : r.U32(t);
        if (entry == 0 || !r.ok) break;
        if (entry >> (width * 8 - 1)) continue;
        const auto hint = offsetOf(static_cast<uint32_t>(entry));
        if (!hint) return std::nullopt;
        image.importedFunctions.push_back(stringAt(*hint + 2));
      }
    }
  }

  if (const uint32_t resourceRva = r.U32(directories + 16); resourceRva != 0) {
    const auto root = offsetOf(resourceRva);
    if (!root) return std::nullopt;
    // Directory: 16-byte header, then named entries, then numbered ones; each 8 bytes.
    const auto entries = [&](size_t dir, auto&& visit) {
      const uint16_t named = r.U16(dir + 12), numbered = r.U16(dir + 14);
      for (uint32_t i = 0; i < uint32_t(named) + numbered && r.ok; ++i) {
        visit(r.U32(dir + 16 + 8 * i), r.U32(dir + 20 + 8 * i));
      }
    };
    auto nameOf = [&](uint32_t id) {
      const size_t at = *root + (id & 0x7FFFFFFF);
      std::string out;
      for (uint16_t i = 0, n = r.U16(at); i < n; ++i) out += static_cast<char>(r.U16(at + 2 + 2 * i));
      return out;
    };
    entries(*root, [&](uint32_t id, uint32_t child) {
      if ((id & 0x80000000u) == 0) image.resourceTypes.push_back(id);
      if ((child & 0x80000000u) == 0) return;
      entries(*root + (child & 0x7FFFFFFF), [&](uint32_t nameId, uint32_t) {
        if (nameId & 0x80000000u) image.namedResources.push_back(nameOf(nameId));
      });
    });
  }
  if (!r.ok) return std::nullopt;
  return image;
}

}  // namespace kembro
