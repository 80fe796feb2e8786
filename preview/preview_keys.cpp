/*
 * Translates a key press into a page action and changes nothing itself, so carrying the action out
 * is the caller's part.
 */
#include "preview/preview_keys.h"

namespace preview {

namespace {
// The keypad flag says where a key sits, not which shift keys are held.
bool ExactlyCtrl(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    // Ctrl with the keypad's Page Up arrives as Ctrl plus the keypad flag; masking leaves Ctrl
    // alone and it matches, whereas Ctrl+Shift stays unequal and turns a single page.
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return held == Qt::ControlModifier && buttons == Qt::NoButton;
}
} // namespace

PreviewKeyAction PreviewKeyActionFor(int key, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    switch (key) {
    case Qt::Key_Escape:
        return PreviewKeyAction::Exit;
    case Qt::Key_PageUp:
        return ExactlyCtrl(modifiers, buttons) ? PreviewKeyAction::FirstPage : PreviewKeyAction::PreviousPage;
    case Qt::Key_PageDown:
        return ExactlyCtrl(modifiers, buttons) ? PreviewKeyAction::LastPage : PreviewKeyAction::NextPage;
    case Qt::Key_End:
        return PreviewKeyAction::LastPage;
    case Qt::Key_Home:
        return PreviewKeyAction::FirstPage;
    default:
        return PreviewKeyAction::None;
    }
}

} // namespace preview
