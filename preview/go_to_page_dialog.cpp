/*
 * Asks for a page number and keeps the OK button in step with what is typed. Ask is the usual way
 * in: it runs the dialog and returns the page or 0, which cannot be mistaken for a page because
 * the validator starts at 1.
 */
#include "preview/go_to_page_dialog.h"

#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace preview {

GoToPageDialog::GoToPageDialog(QWidget* parent, int pageCount, int currentPage) : QDialog(parent) {
    setObjectName(QStringLiteral("GoToPageDialog"));
    setWindowTitle(tr("Go to page"));
    auto* label = new QLabel(tr("Page number (1 to %1):").arg(pageCount), this);
    m_field = new QLineEdit(QString::number(currentPage), this);
    m_field->setObjectName(QStringLiteral("PageField"));
    // With no pages the upper bound is still 1, which keeps the range valid; the check on
    // pageCount below then keeps OK disabled.
    m_field->setValidator(new QIntValidator(1, std::max(1, pageCount), m_field));
    m_field->selectAll();
    label->setBuddy(m_field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    const auto acceptable = [this, pageCount] {
        m_ok->setEnabled(pageCount > 0 && m_field->hasAcceptableInput());
    };
    connect(m_field, &QLineEdit::textChanged, this, acceptable);
    // Called once by hand, because the initial text was set before the connection and sends no
    // signal.
    acceptable();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
}

int GoToPageDialog::Page() const {
    // Text that is not a number gives 0.
    return m_field->text().toInt();
}

int GoToPageDialog::Ask(QWidget* parent, int pageCount, int currentPage) {
    GoToPageDialog dialog(parent, pageCount, currentPage);
    return dialog.exec() == QDialog::Accepted ? dialog.Page() : 0;
}

} // namespace preview
