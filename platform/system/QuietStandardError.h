// Keeps standard error quiet for a while, around a library call whose diagnostics would break a
// program's rule of one line per error: espeak-ng's start probes the desktop's sound server, whose
// client library talks on stderr when it cannot make its shared memory (under a file-size limit,
// for one); SDL's search for a sound device lets ALSA do the same.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quillo::platform {

class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace quillo::platform
