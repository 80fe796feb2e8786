#pragma once

#include "app/form.h"

#include <QPointer>

class QCalendarWidget;
class QPushButton;

namespace app {

// The calendar window: a month calendar, weeks from Monday, that opens on today.
class TCalendario : public TForm {
    Q_OBJECT

public:
    explicit TCalendario(QWidget* owner);

    QCalendarWidget* MonthCalendar1;
    QPushButton* Fechar;

public slots:
    void FecharClick();
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

// The calendar window created last.
inline QPointer<TCalendario> Calendario;

} // namespace app
