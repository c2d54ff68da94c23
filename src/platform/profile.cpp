#include "platform/profile.h"

namespace kembro {

bool ReadBoolean(Profile& profile, const std::string& section, const std::string& key, bool fallback) {
  return profile.ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool WriteInteger(Profile& profile, const std::string& section, const std::string& key, int32_t value) {
  return profile.WriteText(section, key, std::to_string(value));
}

bool WriteBoolean(Profile& profile, const std::string& section, const std::string& key, bool value) {
  return profile.WriteText(section, key, value ? "1" : "0");
}

}  // namespace kembro
