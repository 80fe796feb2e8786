// Date and time texts of the status bar, from the regional settings of a
// table of locales.

#include "app/regional_settings.h"

#include <QTest>

using namespace app;

// Each test compares whole texts for fixed locales or settings, so the results do not depend on
// the regional settings of the machine that runs it.
class RegionalSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // The date separator is shared by the whole program. Setting it back before each row keeps a
    // "-" from one row out of the next.
    void init() { SetDateSeparator(QStringLiteral("/")); }

    void dateText_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        const QDate dec14(2025, 12, 14);
        // Day and month are both single digits and differ, so the text shows their order and
        // whether zeros are added: 3/4/25 in the US, 04.03.25 in Germany.
        const QDate mar4(2025, 3, 4);
        QTest::newRow("Brazil") << "pt_BR"
                                << "/" << dec14 << "14/12/2025";
        QTest::newRow("US month first, no zeros") << "en_US"
                                                  << "/" << mar4 << "3/4/25";
        QTest::newRow("Germany dots stay") << "de_DE"
                                           << "/" << mar4 << "04.03.25";
        QTest::newRow("Japan year first") << "ja_JP"
                                          << "/" << mar4 << "2025/03/04";
        QTest::newRow("Netherlands dashes stay") << "nl_NL"
                                                 << "/" << mar4 << "04-03-2025";
        // The letter and dot after the year are literal text in the locale's pattern and must come
        // through unchanged, not be read as part of the date.
        QTest::newRow("quoted literal kept") << "bg_BG"
                                             << "/" << mar4 << "4.03.25 г.";
        // Only a slash in the locale's pattern gives way to the program's separator: 14/12/2025
        // becomes 14-12-2025 here, while the German dots in the next row stay.
        QTest::newRow("slash prints as the program's separator") << "pt_BR"
                                                                 << "-" << dec14 << "14-12-2025";
        QTest::newRow("other marks ignore the program's separator") << "de_DE"
                                                                    << "-" << mar4 << "04.03.25";
    }

    void dateText() {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        // DateText takes no separator argument, so it has to be set before the call.
        SetDateSeparator(separator);
        QCOMPARE(DateText(QLocale(locale), date), expected);
    }

    void timeTextFromLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("24-hour with zeros") << "pt_BR" << QTime(9, 5, 3) << "09:05:03";
        QTest::newRow("24-hour late") << "pt_BR" << QTime(23, 59, 59) << "23:59:59";
        QTest::newRow("24-hour midnight") << "en_GB" << QTime(0, 0, 0) << "00:00:00";
        // On the 12-hour clock hour 0 is written as 12 and hours from 13 lose 12, so 00:05:03
        // gives 12:05:03 AM and 13:07:09 gives 1:07:09 PM.
        QTest::newRow("12-hour midnight is 12 AM") << "en_US" << QTime(0, 5, 3) << "12:05:03 AM";
        QTest::newRow("12-hour morning, no zero") << "en_US" << QTime(9, 5, 3) << "9:05:03 AM";
        QTest::newRow("12-hour noon is 12 PM") << "en_US" << QTime(12, 0, 0) << "12:00:00 PM";
        QTest::newRow("12-hour afternoon") << "en_US" << QTime(13, 7, 9) << "1:07:09 PM";
        QTest::newRow("12-hour last second") << "en_US" << QTime(23, 59, 59) << "11:59:59 PM";
        QTest::newRow("dot separator, no zero") << "fi_FI" << QTime(9, 5, 3) << "9.05.03";
        QTest::newRow("dot separator, zeros") << "da_DK" << QTime(21, 5, 3) << "21.05.03";
        // The marker's place comes from the locale too: Korean puts it before the time, with a
        // space between.
        QTest::newRow("marker before the time") << "ko_KR" << QTime(21, 5, 3) << "오후 9:05:03";
        QTest::newRow("marker before, morning") << "ko_KR" << QTime(8, 0, 0) << "오전 8:00:00";
        QTest::newRow("units spelled out: colon") << "fr_CA" << QTime(9, 5, 3) << "09:05:03";
        QTest::newRow("long marker after") << "sq_AL" << QTime(15, 0, 0) << "3:00:00 e pasdites";
    }

    void timeTextFromLocale() {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        QCOMPARE(TimeText(TimeSettingsOf(QLocale(locale)), time), expected);
    }

    // These rows pass the settings in directly, to reach combinations that do not depend on any
    // locale's data, such as a 12-hour clock with leading zeros.
    void timeTextFromSettings_data() {
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("twelveHour");
        QTest::addColumn<bool>("markerFirst");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12-hour with zeros")
            << true << ":" << true << false << QTime(1, 2, 3) << "01:02:03 am";
        QTest::newRow("12-hour zero hour") << true << ":" << true << false << QTime(0, 0, 0) << "12:00:00 am";
        // The leading zero setting concerns the hour alone: midnight shrinks to 0, but minutes and
        // seconds keep two digits, giving 0:00:07.
        QTest::newRow("24-hour without zeros")
            << false << ":" << false << false << QTime(0, 0, 7) << "0:00:07";
        // 18 - 12 = 6, written without a zero and with the marker in front: pm 6.30.00.
        QTest::newRow("marker first") << false << "." << true << true << QTime(18, 30, 0) << "pm 6.30.00";
    }

    void timeTextFromSettings() {
        QFETCH(bool, leadingZero);
        QFETCH(QString, separator);
        QFETCH(bool, twelveHour);
        QFETCH(bool, markerFirst);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        // The values are matched to the fields by position, so their order must follow the
        // declaration of TimeSettings; the two booleans at the end are easy to swap unnoticed.
        const TimeSettings settings{leadingZero,          separator,           twelveHour, markerFirst,
                                    QStringLiteral("am"), QStringLiteral("pm")};
        QCOMPARE(TimeText(settings, time), expected);
    }
};

// No application object is created, since the tests only work with locale, date, time and text
// values.
QTEST_APPLESS_MAIN(RegionalSettingsTest)

#include "regional_settings_test.moc"
