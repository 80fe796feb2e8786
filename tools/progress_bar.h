#pragma once

// A progress bar on stderr for long renders: shown only when stderr is a
// terminal and the work has run for more than a second, redrawn in place,
// and cleared when the work ends.

#include <chrono>
#include <cstdint>

namespace qrptool {

class ProgressBar {
public:
    explicit ProgressBar(int64_t total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Shows done of total, if the bar is due.
    void Show(int64_t done);

private:
    int64_t m_total;
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace qrptool
