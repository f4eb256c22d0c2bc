/*
 * Reads and writes the dates and numbers of an edition in the conventions of a named locale.
 * fromName checks the name strictly and works out a Forms once: the date as a list of pieces, the
 * digits, the decimal point and the minus sign. Reading, the answer patterns and the form shown to
 * people all follow that same list of pieces, so a change to one usually needs the same change in
 * the others. Numbers are first brought to the plain form with a full stop and then go through
 * readDecimalNumber. Without a locale, each method falls back to month/day/year, English weekdays
 * and plain numbers.
 */
#include "core/base/EditionLocale.h"

#include "core/base/DecimalNumber.h"
#include "core/base/MonthDayYear.h"
#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"

#include <QList>
#include <QRegularExpression>

namespace {

// Monday comes first because QDate::dayOfWeek() counts from 1 for Monday; the index is that number
// less one.
const char16_t *const EnglishWeekdays[] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                                           u"Friday", u"Saturday", u"Sunday"};

const QString DefaultDateForm = QStringLiteral("MM/DD/YYYY");
// Kept in plain form, since numberExample passes it through localizedNumber.
const QString DefaultNumberExample = QStringLiteral("1234.56");

// One piece of a date form: a field (day, month, year) with its written width, or literal text.
struct DatePiece {
    enum class Kind { Day, Month, Year, Literal };
    Kind kind = Kind::Literal;
    // 1 or 2 for a day or month, 4 for a year, 0 for literal text. It governs writing and the form
    // shown; readDate takes one or two digits for a day or month whatever the width.
    int width = 0;
    QString text; // literal text, without the marks of writing direction and other format characters
};

// Invisible characters such as the right-to-left mark, which some locales put into dates and
// numbers and which people seldom type.
bool isFormatCharacter(QChar c)
{
    return c.category() == QChar::Other_Format;
}

QString withoutFormatCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isFormatCharacter(c))
            result += c;
    }
    return result;
}

// Joins neighbouring literals into one piece. readDate and dateAnswerRegExp treat a literal as
// optional when it is the first or last piece, which works only if all the text before the first
// field or after the last is a single piece.
void appendLiteral(QList<DatePiece> &pieces, const QString &text)
{
    if (!pieces.isEmpty() && pieces.last().kind == DatePiece::Kind::Literal)
        pieces.last().text += text;
    else
        pieces.append({DatePiece::Kind::Literal, 0, text});
}

// The day, month and year fields of a QLocale date format with the text between them, in numbers
// only: a month name becomes the month's number, a weekday name is left out, a year always has
// four digits. Literal text stays as QLocale has it (quotes resolved).
QList<DatePiece> numericPieces(const QString &format)
{
    // For example, "dd.MM.yy" becomes day (2), ".", month (2), ".", year (4).
    QList<DatePiece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text; two quotes stand for one, inside quotes or out.
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                appendLiteral(pieces, QStringLiteral("'"));
                i += 2;
                continue;
            }
            // A quote that is never closed takes the rest of the format as literal text.
            QString quoted;
            for (++i; i < format.size(); ++i) {
                if (format.at(i) == u'\'') {
                    if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                        quoted += u'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                quoted += format.at(i);
            }
            appendLiteral(pieces, quoted);
            continue;
        }
        if (c != u'd' && c != u'M' && c != u'y') {
            appendLiteral(pieces, QString(c));
            ++i;
            continue;
        }
        // The length of the run of one letter tells the kind of field: "d" and "dd" are the day of
        // the month, "dddd" the weekday.
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        i += run;
        if (c == u'y')
            pieces.append({DatePiece::Kind::Year, 4, {}});
        else if (c == u'M')
            pieces.append({DatePiece::Kind::Month, run == 1 ? 1 : 2, {}});
        else if (run <= 2)
            pieces.append({DatePiece::Kind::Day, int(run), {}});
        // "ddd" and "dddd" name the weekday: no number to read or write.
    }
    return pieces;
}

// A missing field would leave readDate with a 0 for it, and a field that came twice would let the
// second value overwrite the first.
bool hasEachFieldOnce(const QList<DatePiece> &pieces)
{
    int days = 0;
    int months = 0;
    int years = 0;
    for (const DatePiece &piece : pieces) {
        days += piece.kind == DatePiece::Kind::Day;
        months += piece.kind == DatePiece::Kind::Month;
        years += piece.kind == DatePiece::Kind::Year;
    }
    return days == 1 && months == 1 && years == 1;
}

// All literal text is quoted, so that a letter such as the d in " de " is not taken for a field
// when QLocale writes the date. A quote inside is doubled, which is the notation numericPieces
// resolves.
QString quotedForFormat(const QString &text)
{
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

const QString LocaleNameForm =
    QStringLiteral("A locale is a language code, optionally followed by a script and a region, such as de, "
                   "de-DE, fr-CH or sr-Latn-RS.");

// A name as a message quotes it: a runaway one cut short.
QString quotedName(const QString &name)
{
    constexpr qsizetype longest = 40;
    return u'"' + (name.size() > longest ? name.left(longest) + QStringLiteral("...") : name) + u'"';
}

// Does not return, so localeNamed can go on after each check as if it had passed. An empty reason
// leaves just the name and the hint on how names are built.
[[noreturn]] void refuseName(const QString &name, const QString &why)
{
    throw PelkoError(
        QStringLiteral("The locale %1 is not known%2. %3")
            .arg(quotedName(name), why.isEmpty() ? QString() : QStringLiteral(": ") + why, LocaleNameForm));
}

// Where the calendar in common use is not the Gregorian one: dates there are typed and read in
// years of another era, which the date stage would take for Gregorian years.
struct OtherCalendar {
    QLocale::Territory territory;
    const char *calendar;
};
constexpr OtherCalendar OtherCalendars[] = {
    {QLocale::Thailand, "the Buddhist calendar"},
    {QLocale::Iran, "the Persian calendar"},
    {QLocale::Afghanistan, "the Persian calendar"},
    {QLocale::SaudiArabia, "the Islamic (Umm al-Qura) calendar"},
};

// The locale a name stands for, exactly: a language, optionally a script and a region (with "-"
// or "_" between them, and a codeset such as ".UTF-8" after them, which does not count), for
// which Qt has data. QLocale itself takes any name for the nearest locale it knows.
QLocale localeNamed(const QString &name)
{
    // The lengths keep the parts apart: four letters are a script, two letters or three digits a
    // region. "sr_Latn-RS.UTF-8" gives sr, Latn and RS, while "de-DE" leaves the script
    // uncaptured.
    static const QRegularExpression form(QStringLiteral(
        R"(^([A-Za-z]{2,3})(?:[-_]([A-Za-z]{4}))?(?:[-_]([A-Za-z]{2}|[0-9]{3}))?(?:\.[A-Za-z0-9-]{1,20})?$)"));
    // A name of more than 40 characters is refused without being matched.
    const QRegularExpressionMatch match = name.size() <= 40 ? form.match(name) : QRegularExpressionMatch();
    if (!match.hasMatch())
        refuseName(name, QString());
    const QLocale::Language language = QLocale::codeToLanguage(match.captured(1));
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        refuseName(name, QStringLiteral("\"%1\" is no language code").arg(match.captured(1)));
    // A script that was not given and one that is unknown both come out as AnyScript; hasCaptured
    // tells them apart, here and for the region below.
    const QLocale::Script script =
        match.hasCaptured(2) ? QLocale::codeToScript(match.captured(2)) : QLocale::AnyScript;
    if (match.hasCaptured(2) && script == QLocale::AnyScript)
        refuseName(name, QStringLiteral("\"%1\" is no script code").arg(match.captured(2)));
    const QLocale::Territory territory =
        match.hasCaptured(3) ? QLocale::codeToTerritory(match.captured(3)) : QLocale::AnyTerritory;
    if (match.hasCaptured(3) && territory == QLocale::AnyTerritory)
        refuseName(name, QStringLiteral("\"%1\" is no region code").arg(match.captured(3)));
    // Put together again from the captured parts, so that the codeset is gone and the separators
    // are underscores.
    QString bare = match.captured(1);
    for (const int part : {2, 3}) {
        if (match.hasCaptured(part))
            bare += u'_' + match.captured(part);
    }
    // QLocale falls back silently to another locale when it lacks the one asked for, so its result
    // is compared with what was asked. Only the parts that the name gave are compared: "de" is
    // accepted with whatever region QLocale fills in.
    const QLocale locale(bare);
    if (locale.language() != language || (script != QLocale::AnyScript && locale.script() != script) ||
        (territory != QLocale::AnyTerritory && locale.territory() != territory))
        refuseName(name, QStringLiteral("Qt has no dates and numbers for it (the nearest it has is %1)")
                             .arg(locale.name().replace(u'_', u'-')));
    // The region is taken from the resolved locale, not from the name, so "th" is refused just as
    // "th-TH" is.
    for (const OtherCalendar &other : OtherCalendars) {
        if (locale.territory() == other.territory)
            throw PelkoError(
                QStringLiteral("The locale %1 counts years in %2, which dates in answers and documents "
                               "cannot follow: they are read and written in the Gregorian calendar, so "
                               "a year typed there would be taken for another. Choose a locale whose "
                               "dates are Gregorian, or none.")
                    .arg(quotedName(name), QString::fromLatin1(other.calendar)));
    }
    return locale;
}

} // namespace

// What fromName works out for a locale, held through m_forms. A null m_forms means that the
// edition has no locale, and the methods test for that before they use it.
struct EditionLocale::Forms {
    QLocale locale;
    // Literal text here has lost its format characters, since it is compared with answers that
    // have lost theirs.
    QList<DatePiece> datePieces;
    // Still has the format characters of the locale, so written dates carry its marks of writing
    // direction.
    QString dateFormat;     // the pieces as a QLocale format, for writing
    char32_t zeroDigit = 0; // the locale's own zero when its digits are not ASCII
    QString decimalPoint;   // without format characters, as the other symbols below
    QString negativeSign;

    // ASCII digits count in every locale, beside the locale's own; -1 means that the character is
    // no digit. The ten digits of a script follow one another in Unicode, so the distance from its
    // zero is the value.
    int digitValue(char32_t c) const
    {
        if (c >= U'0' && c <= U'9')
            return int(c - U'0');
        if (zeroDigit != 0 && c >= zeroDigit && c <= zeroDigit + 9)
            return int(c - zeroDigit);
        return -1;
    }

    // The text without format characters, its digits in ASCII.
    QString normalized(const QString &text) const
    {
        QString result;
        result.reserve(text.size());
        // Goes by code points, not by QChar: the digits of some scripts lie beyond U+FFFF and take
        // two QChars each.
        for (const char32_t c : text.toUcs4()) {
            if (QChar::category(c) == QChar::Other_Format)
                continue;
            const int digit = digitValue(c);
            if (digit >= 0)
                result += QChar(u'0' + digit);
            else
                result += QString::fromUcs4(&c, 1);
        }
        return result;
    }

    // The digits that digitValue accepts, as a character class for the answer patterns, which must
    // match text that has not been normalized. A zero at U+0660 gives [0-9\x{660}-\x{669}].
    QString digitClass() const
    {
        if (zeroDigit == 0)
            return QStringLiteral("[0-9]");
        return QStringLiteral("[0-9\\x{%1}-\\x{%2}]")
            .arg(uint(zeroDigit), 0, 16)
            .arg(uint(zeroDigit + 9), 0, 16);
    }
};

// A blank name gives an EditionLocale without forms; a name that localeNamed refuses throws
// PelkoError.
EditionLocale EditionLocale::fromName(const QString &name)
{
    const QString trimmed = trimControl(name);
    if (trimmed.isEmpty())
        return {};
    const QLocale locale = localeNamed(trimmed);
    auto forms = std::make_shared<Forms>();
    forms->locale = locale;
    forms->datePieces = numericPieces(locale.dateFormat(QLocale::ShortFormat));
    // A short format that lacks a field or repeats one cannot be read back, so year-month-day
    // takes its place.
    if (!hasEachFieldOnce(forms->datePieces))
        forms->datePieces = numericPieces(QStringLiteral("yyyy-MM-dd"));
    // This must come before the literals are stripped below, because dateFormat keeps their format
    // characters and the pieces do not.
    for (const DatePiece &piece : std::as_const(forms->datePieces)) {
        switch (piece.kind) {
        case DatePiece::Kind::Day:
            forms->dateFormat += QString(piece.width, u'd');
            break;
        case DatePiece::Kind::Month:
            forms->dateFormat += QString(piece.width, u'M');
            break;
        case DatePiece::Kind::Year:
            forms->dateFormat += QStringLiteral("yyyy");
            break;
        case DatePiece::Kind::Literal:
            forms->dateFormat += quotedForFormat(piece.text);
            break;
        }
    }
    for (DatePiece &piece : forms->datePieces)
        piece.text = withoutFormatCharacters(piece.text);
    // Stays 0 for ASCII digits, which spares digitValue and localizedNumber a second range.
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    if (zero.size() == 1 && zero.first() != U'0')
        forms->zeroDigit = zero.first();
    forms->decimalPoint = withoutFormatCharacters(locale.decimalPoint());
    forms->negativeSign = withoutFormatCharacters(locale.negativeSign());
    EditionLocale result;
    result.m_forms = std::move(forms);
    return result;
}

// The name of the resolved locale, which may say more than the one given: "de" comes back as
// "de-DE".
QString EditionLocale::name() const
{
    return m_forms ? m_forms->locale.name().replace(u'_', u'-') : QString();
}

// Walks the pieces and the answer side by side, with `at` as the place reached in the answer. With
// day.month.year pieces, "1.2.24" gives day 1, month 2 and year 2024. Anything that does not fit
// gives an empty result, not an error.
std::optional<QDate> EditionLocale::readDate(const QString &text) const
{
    if (!m_forms)
        return readMonthDayYear(text);
    // After this the digits are ASCII and the format characters gone, so the tests below can be
    // plain comparisons.
    const QString typed = m_forms->normalized(trimControl(text));
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < typed.size() && typed.at(at).isSpace())
            ++at;
    };
    int day = 0;
    int month = 0;
    int year = 0;
    const QList<DatePiece> &pieces = m_forms->datePieces;
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const DatePiece &piece = pieces.at(index);
        if (piece.kind == DatePiece::Kind::Literal) {
            const qsizetype start = at;
            bool matched = true;
            // A blank in the literal stands for any number of blanks, even none, so "1.2.2024"
            // fits a form written "d. M. yyyy". Every other character must be there exactly.
            for (const QChar c : piece.text) {
                if (c.isSpace()) {
                    skipBlanks();
                } else if (at < typed.size() && typed.at(at) == c) {
                    ++at;
                } else {
                    matched = false;
                    break;
                }
            }
            // Text before the first field or after the last may be left out ("2026. 12. 14").
            const bool optional = index == 0 || index == pieces.size() - 1;
            if (!matched && !optional)
                return std::nullopt;
            // An optional literal that matched in part gives back what it took; the next field, or
            // the check at the end, then judges those characters.
            if (!matched)
                at = start;
            continue;
        }
        const qsizetype start = at;
        int number = 0;
        // Stops after four digits, which keeps the number at 9999 or below. A fifth digit stays in
        // the answer and makes the next piece or the end check fail.
        while (at < typed.size() && at - start < 4 && typed.at(at) >= u'0' && typed.at(at) <= u'9')
            number = number * 10 + (typed.at(at++).unicode() - u'0');
        const qsizetype digits = at - start;
        if (piece.kind == DatePiece::Kind::Year) {
            if (digits != 2 && digits != 4)
                return std::nullopt;
            // Two digits always mean this century: "24" is 2024 and "99" is 2099. One or three
            // digits were refused above.
            year = digits == 2 ? 2000 + number : number;
        } else {
            if (digits < 1 || digits > 2)
                return std::nullopt;
            (piece.kind == DatePiece::Kind::Day ? day : month) = number;
        }
    }
    skipBlanks();
    // Text left over after the last piece makes the whole answer unreadable.
    if (at != typed.size())
        return std::nullopt;
    // Both bounds are years that are still accepted. The fields have only been checked for their
    // number of digits so far; isValid refuses a 31 April or a month 13.
    if (year < FirstDateYear || year > LastDateYear || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

// With a locale, the plain form has no exponent, plus sign or thousands separator, so "1.234,56"
// is refused where the comma is the decimal point. The final conversion can still fail, for a
// number beyond the floating-point range.
std::optional<double> EditionLocale::readNumber(QStringView text) const
{
    if (!m_forms)
        return readDecimalNumber(text);
    const std::optional<QString> plain = plainNumber(text);
    if (!plain)
        return std::nullopt;
    return readDecimalNumber(*plain);
}

// False for an unreadable number too. With a decimal comma, "1234567890,123456" has 16 significant
// digits and fails, while "0,10" counts as one digit and passes.
bool EditionLocale::keepsEveryDigit(QStringView text) const
{
    // Comes first because significantDigits does not check the form; it just counts the digits it
    // meets.
    if (!readNumber(text))
        return false;
    const std::optional<QString> plain = m_forms ? plainNumber(text) : trimControl(text.toString());
    return plain && significantDigits(*plain) <= MostSignificantDigits;
}

// Rewrites a number typed in the locale's way as readDecimalNumber expects it: with a decimal
// comma, "-1234,50" becomes "-1234.50". It uses m_forms without a test, so callers must make sure
// that there is a locale.
std::optional<QString> EditionLocale::plainNumber(QStringView text) const
{
    const QString typed = m_forms->normalized(trimControl(text.toString()));
    QString plain;
    qsizetype at = 0;
    // The hyphen and the true minus sign (U+2212) are accepted in every locale, whatever its own
    // sign is. Each is one QChar long, hence the step of 1.
    if (typed.startsWith(u'-') || typed.startsWith(QChar(0x2212))) {
        plain += u'-';
        at = 1;
    } else if (!m_forms->negativeSign.isEmpty() && typed.startsWith(m_forms->negativeSign)) {
        // Whatever sign was typed, the plain form gets the ASCII one, the only minus
        // readDecimalNumber knows.
        plain += u'-';
        at = m_forms->negativeSign.size();
    }
    // Copies a run of digits and reports whether there was one. It is called for both sides of the
    // decimal point, so "5," and ",5" are refused.
    const auto takeDigits = [&] {
        const qsizetype start = at;
        while (at < typed.size() && typed.at(at) >= u'0' && typed.at(at) <= u'9')
            plain += typed.at(at++);
        return at > start;
    };
    if (!takeDigits())
        return std::nullopt;
    if (QStringView(typed).mid(at).startsWith(m_forms->decimalPoint)) {
        at += m_forms->decimalPoint.size();
        plain += u'.';
        if (!takeDigits())
            return std::nullopt;
    }
    if (at != typed.size())
        return std::nullopt;
    return plain;
}

// Describes the shape of a date answer, not its validity: "99.99.2024" can match the pattern for a
// day.month.year form, and readDate then refuses it.
QString EditionLocale::dateAnswerRegExp() const
{
    if (!m_forms)
        return QStringLiteral(R"(^[\d]{1,2}\/[\d]{1,2}/([\d]{2})?[\d]{2}$)");
    const QString digit = m_forms->digitClass();
    const QList<DatePiece> &pieces = m_forms->datePieces;
    // Format characters (marks of writing direction) may stand anywhere between the pieces.
    QString pattern = QStringLiteral(R"(^\p{Cf}*)");
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const DatePiece &piece = pieces.at(index);
        QString part;
        switch (piece.kind) {
        case DatePiece::Kind::Day:
        case DatePiece::Kind::Month:
            part = QStringLiteral("%1{1,2}").arg(digit);
            break;
        case DatePiece::Kind::Year:
            // The same two lengths that readDate takes for a year.
            part = QStringLiteral("(?:%1{2}|%1{4})").arg(digit);
            break;
        case DatePiece::Kind::Literal:
            // Blanks are as loose here as in readDate, and other characters are escaped because a
            // full stop would otherwise match anything.
            for (const QChar c : piece.text)
                part += c.isSpace() ? QStringLiteral(R"(\s*)") : QRegularExpression::escape(QString(c));
            // The same pieces as in readDate may be missing; the two conditions must stay alike.
            if (index == 0 || index == pieces.size() - 1)
                part = QStringLiteral("(?:%1)?").arg(part);
            break;
        }
        pattern += part + QStringLiteral(R"(\p{Cf}*)");
    }
    return pattern + u'$';
}

QString EditionLocale::numberAnswerRegExp() const
{
    if (!m_forms)
        return QStringLiteral(R"(^[\-]?[\d]+(\.[\d]+)?$)");
    const QString digit = m_forms->digitClass();
    // The same three signs as in plainNumber. The locale's own is added only when something is
    // left of it, as an empty alternative would say nothing.
    QString minus = QStringLiteral("-|\u2212");
    if (!m_forms->negativeSign.isEmpty())
        minus += u'|' + QRegularExpression::escape(m_forms->negativeSign);
    // Format characters may stand before the sign, between sign and digits, and at the end. The
    // three values go in with one call, so a percent sign in one of them cannot be taken for a
    // placeholder.
    return QStringLiteral(R"(^\p{Cf}*(?:%1)?\p{Cf}*%2+(?:%3%2+)?\p{Cf}*$)")
        .arg(minus, digit, QRegularExpression::escape(m_forms->decimalPoint));
}

// The date form as people are shown it, built from the pieces: "dd.MM.yy" in the locale becomes
// "DD.MM.YYYY", with the year in full as writeDate writes it.
QString EditionLocale::dateForm() const
{
    if (!m_forms)
        return DefaultDateForm;
    QString form;
    for (const DatePiece &piece : m_forms->datePieces) {
        switch (piece.kind) {
        case DatePiece::Kind::Day:
            form += QString(piece.width, u'D');
            break;
        case DatePiece::Kind::Month:
            form += QString(piece.width, u'M');
            break;
        case DatePiece::Kind::Year:
            form += QStringLiteral("YYYY");
            break;
        case DatePiece::Kind::Literal:
            form += piece.text;
            break;
        }
    }
    return form;
}

QString EditionLocale::numberExample() const
{
    return m_forms ? localizedNumber(DefaultNumberExample) : DefaultNumberExample;
}

QString EditionLocale::writeDate(QDate date) const
{
    if (!m_forms)
        return QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year());
    return m_forms->locale.toString(date, m_forms->dateFormat);
}

// The date must be valid: dayOfWeek() is 0 for an invalid one, which lies outside the table of
// weekdays.
QString EditionLocale::weekdayBeforeDate(QDate date) const
{
    if (!m_forms)
        return QString::fromUtf16(EnglishWeekdays[date.dayOfWeek() - 1]);
    // Some languages use another form of the weekday next to a date than on its own, hence two
    // methods and two QLocale calls.
    return m_forms->locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
}

QString EditionLocale::weekdayAlone(QDate date) const
{
    if (!m_forms)
        return QString::fromUtf16(EnglishWeekdays[date.dayOfWeek() - 1]);
    return m_forms->locale.standaloneDayName(date.dayOfWeek(), QLocale::LongFormat);
}

// Expects a number in plain form and replaces it sign by sign: with a decimal comma, "1234.56"
// becomes "1234,56". No thousands separators are added, and characters other than minus, full stop
// and digits pass unchanged.
QString EditionLocale::localizedNumber(const QString &written) const
{
    if (!m_forms)
        return written;
    QString result;
    result.reserve(written.size());
    for (const QChar c : written) {
        // Sign and decimal point come from the QLocale itself, with their format characters,
        // unlike the stripped copies in Forms; plainNumber drops those characters when such a
        // number is read.
        if (c == u'-')
            result += m_forms->locale.negativeSign();
        else if (c == u'.')
            result += m_forms->locale.decimalPoint();
        else if (m_forms->zeroDigit != 0 && c >= u'0' && c <= u'9') {
            // Built as a code point, since a digit beyond U+FFFF does not fit into one QChar.
            const char32_t digit = m_forms->zeroDigit + (c.unicode() - u'0');
            result += QString::fromUcs4(&digit, 1);
        } else
            result += c;
    }
    return result;
}
