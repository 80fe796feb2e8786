/*
 * Turns the date and time patterns of a QLocale into display texts. SplitPattern cuts a pattern
 * into fields and literals, and the other functions work on those pieces. DateText rebuilds the
 * short date pattern with the program's own separator and lets QLocale format it, while time goes
 * in two steps: TimeSettingsOf reads the long pattern into a TimeSettings, from which TimeText
 * writes the text itself. The date separator is one setting shared by the whole process, without a
 * lock, so these calls belong on one thread.
 */
#include "app/regional_settings.h"

#include <optional>
#include <vector>

namespace app {

namespace {

// One piece of a Qt date/time pattern: a run of one field letter ("dd",
// "HH", "AP") or literal text with its quotes removed.
struct PatternPiece {
    bool IsField = false;
    QString Text;
};

// Splits a pattern into fields and literals. Quoted text is literal; two
// quotes stand for one quote character.
std::vector<PatternPiece> SplitPattern(const QString& pattern) {
    // For example, "d 'de' MMMM" gives the field "d", the literal " de " and the field "MMMM".
    std::vector<PatternPiece> pieces;
    auto appendLiteral = [&pieces](QChar c) {
        // Quoted and unquoted text in a row joins into one piece, so two literals never stand side
        // by side. TimeSettingsOf relies on this when it looks only at the piece after the hour.
        if (pieces.empty() || pieces.back().IsField)
            pieces.push_back({false, {}});
        pieces.back().Text += c;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            // A quote without a partner makes the rest of the pattern literal.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            if (stop == i + 1)
                appendLiteral(u'\'');
            for (qsizetype j = i + 1; j < stop; ++j)
                appendLiteral(pattern[j]);
            // Lands on the closing quote; the loop's own step then moves past it.
            i = stop;
        } else if (c.isLetter() && c.unicode() < 128) {
            // A change of letter starts a new field, so "ddMM" gives "dd" and "MM", and "AP" comes
            // out as "A" followed by "P".
            if (pieces.empty() || !pieces.back().IsField || pieces.back().Text[0] != c)
                pieces.push_back({true, {}});
            pieces.back().Text += c;
        } else {
            appendLiteral(c);
        }
    }
    return pieces;
}

// Without the quotes QLocale would read letters in the text as fields, such as the "d" of "de" as
// the day.
QString Quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

// The separator a set of regional settings names for dates: the first mark
// between the fields of the short date pattern.
QString NamedDateSeparator(const QLocale& locale) {
    for (const PatternPiece& piece : SplitPattern(locale.dateFormat(QLocale::ShortFormat))) {
        if (piece.IsField)
            continue;
        // "dd.MM.yyyy" gives "."; invisible format characters, such as direction marks, are passed
        // over. A pattern with no mark at all falls back to "/".
        for (QChar c : piece.Text)
            if (!c.isSpace() && !c.isLetterOrNumber() && c.category() != QChar::Other_Format)
                return QString(c);
    }
    return QStringLiteral("/");
}

// Empty means that nobody has asked for or set the separator yet.
std::optional<QString>& DateSeparatorSetting() {
    static std::optional<QString> separator;
    return separator;
}

} // namespace

QString DateSeparator() {
    std::optional<QString>& separator = DateSeparatorSetting();
    // The system locale is read at most once, and not at all if SetDateSeparator came first. Later
    // changes to the system settings are not picked up.
    if (!separator)
        separator = NamedDateSeparator(QLocale::system());
    return *separator;
}

void SetDateSeparator(const QString& separator) {
    DateSeparatorSetting() = separator;
}

// With "-" as separator, "dd/MM/yyyy" becomes "dd'-'MM'-'yyyy", and 5 March 2024 prints as
// 05-03-2024. The separator is the shared one, whatever locale is passed in.
QString DateText(const QLocale& locale, QDate date) {
    QString pattern;
    for (const PatternPiece& piece : SplitPattern(locale.dateFormat(QLocale::ShortFormat))) {
        if (piece.IsField) {
            pattern += piece.Text;
            continue;
        }
        QString literal = piece.Text;
        // Replaced before quoting, so that a quote character within the separator is escaped too.
        literal.replace(u'/', DateSeparator());
        pattern += Quoted(literal);
    }
    return locale.toString(date, pattern);
}

TimeSettings TimeSettingsOf(const QLocale& locale) {
    TimeSettings settings;
    settings.AmMarker = locale.amText();
    settings.PmMarker = locale.pmText();
    const std::vector<PatternPiece> pieces = SplitPattern(locale.timeFormat(QLocale::LongFormat));
    // Both are piece indexes, with -1 for not found; the first match counts.
    qsizetype hour = -1;
    qsizetype marker = -1;
    for (qsizetype i = 0; i < qsizetype(pieces.size()); ++i) {
        if (!pieces[i].IsField)
            continue;
        const QChar field = pieces[i].Text[0].toLower();
        if (field == u'h' && hour < 0)
            hour = i;
        else if (field == u'a' && marker < 0)
            marker = i;
    }
    // Without an hour field the defaults stay, with only the two markers filled in.
    if (hour < 0)
        return settings;
    settings.HourLeadingZero = pieces[hour].Text.size() >= 2;
    // The marker decides, not the case of the hour letter, because Qt reads "h" as a 24-hour field
    // when the pattern has no marker. "h:mm:ss AP" thus gives no leading zero, a 12-hour clock and
    // the marker last.
    settings.TwelveHour = marker >= 0;
    settings.MarkerFirst = marker >= 0 && marker < hour;
    // The time separator is the mark after the hour; patterns that spell the
    // units out ("9 h 05", "9시 5분") name none, and the colon stands in.
    if (hour + 1 < qsizetype(pieces.size()) && !pieces[hour + 1].IsField) {
        for (QChar c : pieces[hour + 1].Text) {
            if (!c.isSpace() && !c.isLetterOrNumber()) {
                settings.Separator = QString(c);
                break;
            }
        }
    }
    return settings;
}

// The time must be valid, as QTime reports -1 for the parts of an invalid one.
QString TimeText(const TimeSettings& settings, QTime time) {
    int hour = time.hour();
    if (settings.TwelveHour) {
        // Hour 13 becomes 1, while 0 and 12 both become 0 and are then shown as 12.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const QString hourText = settings.HourLeadingZero
                                 ? QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))
                                 : QString::number(hour);
    QString text = hourText + settings.Separator +
                   QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) + settings.Separator +
                   QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0'));
    if (!settings.TwelveHour)
        return text;
    // Asks the time again because the local hour has already been folded to 12 hours and no longer
    // tells morning from afternoon.
    const QString& marker = time.hour() < 12 ? settings.AmMarker : settings.PmMarker;
    return settings.MarkerFirst ? marker + u' ' + text : text + u' ' + marker;
}

} // namespace app
