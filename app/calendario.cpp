/*
 * Builds a small fixed-size window with a month calendar over a close button, and puts the
 * calendar back on the current date when the program shows the window.
 */
#include "app/calendario.h"

#include "app/form_controls.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCharFormat>

namespace app {

TCalendario::TCalendario(QWidget* owner) : TForm(owner, CloseButtonOnly) {
    setObjectName(QStringLiteral("Calendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    SetClientSize({193, 181});
    move(324, 148);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Day names two pixels smaller than the days, so that abbreviations such as
    // "qua." and "dom." fit the narrow columns whole.
    QTextCharFormat dayNames = MonthCalendar1->headerTextFormat();
    QFont dayNamesFont = FormFont();
    dayNamesFont.setPixelSize(9);
    dayNames.setFont(dayNamesFont);
    MonthCalendar1->setHeaderTextFormat(dayNames);
    // The calendar takes the top 153 pixels; a gap of 3 and the button's 25 make up the client
    // height of 181.
    MonthCalendar1->setGeometry(0, 0, 193, 153);

    Fechar = MakeButton(this, "Fechar", QStringLiteral("Fechar"), {0, 156, 193, 25});
    connect(Fechar, &QPushButton::clicked, this, &TCalendario::FecharClick);
}

void TCalendario::FecharClick() {
    close();
}

void TCalendario::FormShow() {
    const QDate today = QDate::currentDate();
    MonthCalendar1->setSelectedDate(today);
    MonthCalendar1->setCurrentPage(today.year(), today.month());
}

void TCalendario::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Skipping it keeps the month and day the user had chosen.
    if (!event->spontaneous())
        FormShow();
    TForm::showEvent(event);
}

} // namespace app
