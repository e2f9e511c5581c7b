// A full disk, as far as this process can tell: while a DiskLimit lives, no file it writes can
// grow past the limit (the write fails with "File too large" instead of the process being
// stopped by SIGXFSZ).
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace drownlight::testing {

class DiskLimit {
  public:
    explicit DiskLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &signal_);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::sigaction(SIGXFSZ, &signal_, nullptr);
    }
    DiskLimit(const DiskLimit&) = delete;
    DiskLimit& operator=(const DiskLimit&) = delete;

  private:
    rlimit saved_{};
    struct sigaction signal_ {};
};

}  // namespace drownlight::testing
