#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QToolButton;

namespace preview {

// The find bar along the bottom of the preview window: the words to find,
// previous and next buttons, where the current hit stands ("N of M") and the
// progress of a long search. Enter and Shift+Enter in the field go to the
// next and previous hit, Esc closes the bar. Typing starts a new search
// after a short pause.
class FindBar : public QWidget {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent);

    QString Text() const;
    // Shows the bar and puts the focus in its field, the text selected.
    void Open();
    // Opens the bar on these words and searches for them.
    void Find(const QString& words);
    // current: 1-based, or 0 when no hit is chosen.
    void ShowCount(int current, int total, bool searching);
    // done of total pages searched; hidden once done reaches total.
    void ShowProgress(int done, int total);

signals:
    void SearchChanged(const QString& text);
    void NextRequested();
    void PreviousRequested();
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Close();

    QLineEdit* m_field;
    QToolButton* m_previous;
    QToolButton* m_next;
    QLabel* m_count;
    QProgressBar* m_progress;
    QTimer* m_typingPause;
};

} // namespace preview
