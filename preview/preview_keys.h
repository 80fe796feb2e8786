#pragma once

#include <Qt>

namespace preview {

// What a key pressed anywhere in the preview window does to the page shown.
enum class PreviewKeyAction { None, Exit, FirstPage, PreviousPage, NextPage, LastPage };

// Esc closes; Home and End go to the first and last page; Page Up and Page
// Down go one page back or on, or, with exactly Ctrl held (no Shift, no Alt,
// no mouse button), to the first or last page.
PreviewKeyAction PreviewKeyActionFor(int key, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

} // namespace preview
