#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace app {

// Date and time texts of the main window's status bar, built from the user's
// regional settings (the LC_TIME locale, through QLocale).

// The program's date separator: what a "/" in a date pattern prints as. It
// starts as the separator the regional settings name and the main window sets
// it to "/" when it is created.
QString DateSeparator();
void SetDateSeparator(const QString& separator);

// The date in the locale's short date pattern; each "/" of the pattern prints
// as DateSeparator(), every other separator as it stands.
QString DateText(const QLocale& locale, QDate date);

// What the long time form of the regional settings asks for.
struct TimeSettings {
    bool HourLeadingZero = true;
    QString Separator = QStringLiteral(":");
    bool TwelveHour = false;
    bool MarkerFirst = false; // the morning/afternoon marker stands before the time
    QString AmMarker;
    QString PmMarker;
};

TimeSettings TimeSettingsOf(const QLocale& locale);

// Hour (leading zero as the settings say), separator, two-digit minutes,
// separator, two-digit seconds; on a 12-hour clock the hour runs 12, 1 .. 11
// and the marker stands one blank after the time or one blank before it.
QString TimeText(const TimeSettings& settings, QTime time);

} // namespace app
