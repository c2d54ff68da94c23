#include "platform/memory/memory_locks.h"

#include <memory>

namespace kembro {

// One taking of a lock of MemoryLocks, which must outlive it.
class MemoryNamedLock : public NamedLock {
 public:
  MemoryNamedLock(MemoryLocks& locks, std::string name) : locks_(locks), name_(std::move(name)) {}
  ~MemoryNamedLock() override { locks_.Released(name_); }

 private:
  MemoryLocks& locks_;
  std::string name_;
};

int MemoryLocks::HeldCount(const std::string& name) const {
  const auto it = held_.find(name);
  return it == held_.end() ? 0 : it->second;
}

HeldLock MemoryLocks::Acquire(const std::string& name, uint32_t waitMs) {
  if (elsewhere_.count(name) != 0) {
    if (clock_) clock_->Advance(waitMs);
    log_.push_back("busy " + name + " " + std::to_string(waitMs));
    return nullptr;
  }
  const bool abandoned = abandoned_.erase(name) != 0;
  ++held_[name];
  log_.push_back("acquire " + name + (abandoned ? " abandoned" : ""));
  return std::make_unique<MemoryNamedLock>(*this, name);
}

void MemoryLocks::Released(const std::string& name) {
  if (--held_[name] == 0) held_.erase(name);
  log_.push_back("release " + name);
}

}  // namespace kembro
