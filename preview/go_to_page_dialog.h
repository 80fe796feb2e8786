#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace preview {

// Asks for a page number from 1 to the page count; the OK button is enabled
// only while the field holds such a number, so nothing else can be accepted.
class GoToPageDialog : public QDialog {
    Q_OBJECT

public:
    GoToPageDialog(QWidget* parent, int pageCount, int currentPage);

    // The page chosen; meaningful once the dialog was accepted.
    int Page() const;
    // Runs the dialog; 0 when it was cancelled.
    static int Ask(QWidget* parent, int pageCount, int currentPage);

private:
    QLineEdit* m_field;
    QPushButton* m_ok;
};

} // namespace preview
