#pragma once

#include <QIcon>
#include <QImage>

namespace app {

// The program's pictures, kept in the application's resources.

// The program's icon: 48, 32 and 16 pixels, 32-bit and 256-colour images.
QIcon ProgramIcon();
// The program's icon as windows show it inside their client area (32 × 32).
QImage ProgramIconImage();

// The product window's icon: one 64 × 64 image in 24-bit colour.
QIcon ProductWindowIcon();

// The exit confirmation's window icon (32 × 32 in 16 and in 2 colours, 16 × 16
// in 16 colours, 48, 32 and 16 in 256 colours) and its picture (32 × 32).
QIcon ExitWindowIcon();
QImage ExitIconImage();

// The customer-registration screen of the product window: a 450 × 318
// progressive JPEG, decoded with libjpeg.
QImage ProductPicture();

} // namespace app
