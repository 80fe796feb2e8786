/*
 * Draws a text bar that returns to the line start with each redraw, and blanks it on destruction
 * if it was ever drawn.
 */
#include "tools/progress_bar.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace qrptool {

namespace {

constexpr auto Delay = std::chrono::seconds(1);
constexpr int Width = 40;

} // namespace

ProgressBar::ProgressBar(int64_t total)
    : m_total(total), m_enabled(isatty(STDERR_FILENO) == 1), m_start(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    if (m_shown)
        std::fprintf(stderr, "\r%*s\r", Width + 32, "");
}

void ProgressBar::Show(int64_t done) {
    // A total of zero or less stops here, which also protects the divisions below.
    if (!m_enabled || m_total <= 0 || std::chrono::steady_clock::now() - m_start < Delay)
        return;
    // Rounds down: 25 of 200 fills 5 of the 40 cells and shows 12%.
    int filled = int(done * Width / m_total);
    std::string bar(size_t(filled), '#');
    bar.resize(Width, ' ');
    std::fprintf(stderr, "\r[%s] %3d%% %lld/%lld pages", bar.c_str(), int(done * 100 / m_total),
                 static_cast<long long>(done), static_cast<long long>(m_total));
    std::fflush(stderr);
    m_shown = true;
}

} // namespace qrptool
