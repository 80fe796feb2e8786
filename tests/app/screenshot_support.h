#pragma once

// What the screenshot programs share: a picture of the whole display once it
// has settled, and the standard preview once the program has shown it.

#include "preview/standard_preview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

inline void SaveScreen(const QString& fileName) {
    QTest::qWait(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(fileName);
}

inline preview::TQRStandardPreview* WaitForPreview() {
    for (int i = 0; i < 100; ++i) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<preview::TQRStandardPreview*>(window);
                preview && preview->isVisible())
                return preview;
        QTest::qWait(50);
    }
    return nullptr;
}
