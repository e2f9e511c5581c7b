// The play field's own repeat of a held key: the last key pressed repeats, first after the
// delay, then once every interval, for as long as it stays down. Deadlines follow one another
// without drift; a late check gives one repeat, never a burst of catch-up repeats.
#pragma once

#include <cstdint>

namespace drownlight {

class KeyRepeat {
  public:
    void Set(int delayMs, int intervalMs);
    bool Enabled() const { return enabled_; }

    // A key went down (not one of the system's repeats) or up.
    void Press(int virtualKey, std::int64_t nowMs);
    void Release(int virtualKey);
    // Focus lost: nothing is held any more.
    void ReleaseAll() { held_ = 0; }

    // The key to repeat now, or 0 when no repeat is due; a due repeat is taken.
    int Due(std::int64_t nowMs);
    // When the next repeat falls due, or -1 when none will.
    std::int64_t Deadline() const;

  private:
    bool enabled_ = false;
    int delayMs_ = 0;
    int intervalMs_ = 0;
    int held_ = 0;
    std::int64_t next_ = 0;
};

}  // namespace drownlight
