#pragma once

#include <QImage>

// The product picture: a customer-registration screen of the loyalty-program
// software, drawn at 450 × 318 pixels.
QImage DrawRegistrationScreen();
