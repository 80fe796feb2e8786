/*
 * Collects the words to find and turns typing, keys and buttons into signals, leaving the search
 * itself to whoever listens. SearchChanged follows a pause in typing, or comes at once from Enter
 * or Find, which stop the timer so that the same words are not searched twice. The listener
 * reports back through ShowCount and ShowProgress, which change only what the bar displays.
 */
#include "preview/find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace preview {

namespace {
constexpr int TypingPauseMs = 250;
constexpr int FieldWidth = 260;

QToolButton* MakeButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Clicking a button leaves the focus in the field, so the user can go on typing.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FindBar"));
    auto* label = new QLabel(tr("Find:"), this);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("FindField"));
    m_field->setFixedWidth(FieldWidth);
    m_field->setClearButtonEnabled(true);
    // Lets eventFilter see Enter before the field handles it.
    m_field->installEventFilter(this);
    label->setBuddy(m_field);
    m_previous = MakeButton(this, "FindPrevious", QStyle::SP_ArrowUp, tr("Previous hit (Shift+F3)"));
    m_next = MakeButton(this, "FindNext", QStyle::SP_ArrowDown, tr("Next hit (F3)"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("FindCount"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("FindProgress"));
    m_progress->setMaximumWidth(160);
    // Kept lower than the field, so that showing the progress does not make the bar taller.
    m_progress->setMaximumHeight(m_field->sizeHint().height() - 6);
    m_progress->hide();
    auto* close =
        MakeButton(this, "FindClose", QStyle::SP_TitleBarCloseButton, tr("Close the find bar (Esc)"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    for (QWidget* item :
         std::initializer_list<QWidget*>{label, m_field, m_previous, m_next, m_count, m_progress})
        layout->addWidget(item);
    layout->addStretch(1);
    layout->addWidget(close);

    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(TypingPauseMs);
    // Each change restarts the single-shot timer. Keys at 0, 100 and 200 ms give one search, at
    // about 450 ms.
    connect(m_field, &QLineEdit::textChanged, m_typingPause, qOverload<>(&QTimer::start));
    connect(m_typingPause, &QTimer::timeout, this, [this] { emit SearchChanged(Text()); });
    connect(m_previous, &QToolButton::clicked, this, &FindBar::PreviousRequested);
    connect(m_next, &QToolButton::clicked, this, &FindBar::NextRequested);
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    // Only while the bar has the focus: elsewhere Esc keeps its own meaning.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &FindBar::Close);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Needs the buttons, the field and the count label to exist; it starts the bar with both
    // buttons disabled and no count.
    ShowCount(0, 0, false);
    hide();
}

QString FindBar::Text() const {
    return m_field->text().trimmed();
}

void FindBar::Open() {
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void FindBar::Find(const QString& words) {
    Open();
    // Changed text starts the pause timer, which is stopped at once in favour of the direct
    // signal. The signal is also sent when the words are the same as before, where the field
    // reports no change.
    m_field->setText(words);
    m_typingPause->stop();
    emit SearchChanged(Text());
}

void FindBar::ShowCount(int current, int total, bool searching) {
    m_previous->setEnabled(total > 0);
    m_next->setEnabled(total > 0);
    // An empty field shows nothing, whatever the total. Hits found so far are counted even while
    // the search goes on, so "Searching…" appears only until the first one.
    if (Text().isEmpty())
        m_count->clear();
    else if (total == 0)
        m_count->setText(searching ? tr("Searching…") : tr("Not found"));
    else
        m_count->setText(tr("%1 of %2").arg(current).arg(total));
}

void FindBar::ShowProgress(int done, int total) {
    // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1. With a total
    // of 0 the bar stays hidden anyway.
    m_progress->setRange(0, std::max(1, total));
    m_progress->setValue(done);
    m_progress->setVisible(done < total);
}

// Enter with the words changed searches at once instead of after the pause.
bool FindBar::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // A search still waiting is announced before the move, so the listener learns the new words
    // before it is asked for the next or previous hit.
    if (m_typingPause->isActive()) {
        m_typingPause->stop();
        emit SearchChanged(Text());
    }
    if (key->modifiers() & Qt::ShiftModifier)
        emit PreviousRequested();
    else
        emit NextRequested();
    // The key stops here, so neither the field nor a parent window acts on it as well.
    return true;
}

void FindBar::Close() {
    // Without this, words typed just before closing would still start a search after the bar is
    // gone.
    m_typingPause->stop();
    hide();
    emit Closed();
}

} // namespace preview
