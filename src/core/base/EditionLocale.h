#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

// How an edition's answers and documents write dates and numbers.
//
// Without a locale (the default), whatever the machine's region: date answers are month/day/year,
// documents write them mm/dd/yyyy with English weekday names, and numbers take a full stop.
// With one (a BCP 47 name such as de-DE, as QLocale reads it), everything comes from QLocale's
// data: dates in the locale's short numeric form with a four-digit year and its weekday names,
// numbers with its decimal separator, minus sign and digits. No thousands separators are read or
// written in either case.
//
// A value: copied freely, shared read-only between threads.
class EditionLocale
{
public:
    EditionLocale() = default;
    // An empty (or blank) name gives the default. Throws PelkoError, with a message that shows the
    // form, for a name that is not a language code optionally followed by a script and a region
    // ("de", "de-DE", "sr-Latn-RS"; "_" for "-" and a codeset such as ".UTF-8" after it are taken
    // too), for codes Qt does not know and for a combination it has no data for (QLocale would take
    // "en-ZZ" for en-US without a word); and for a locale whose calendar in common use is not the
    // Gregorian one (th-TH, fa-IR, ps-AF, ar-SA), whose typed years the date stage would misread.
    static EditionLocale fromName(const QString &name);

    bool isDefault() const { return !m_forms; }
    // The BCP 47 name of the locale; empty for the default.
    QString name() const;

    // ---- Answers as typed ----

    // A date answer: the short form's day, month and year in its order with its separators
    // (blanks in them optional), a one- or two-digit day and month, a two- or four-digit year
    // (below 100 means 20xx). Nothing for any other text or a day that does not exist.
    std::optional<QDate> readDate(const QString &text) const;
    // A number answer: an optional minus, digits, optionally the decimal separator and more
    // digits. The default also reads a plus sign and an exponent, as builds always did. Nothing
    // for any other text.
    std::optional<double> readNumber(QStringView text) const;
    // Whether a number answer comes out of a build digit for digit: readNumber reads it, and it
    // has at most MostSignificantDigits (core/base/DecimalNumber.h) significant digits.
    bool keepsEveryDigit(QStringView text) const;

    // What a date or number answer must match (trimmed, whole), in QRegularExpression's syntax.
    // A date answer must also name a real day (readDate).
    QString dateAnswerRegExp() const;
    QString numberAnswerRegExp() const;

    // The forms for people: "DD.MM.YYYY" (the default "MM/DD/YYYY"), "1234,56" ("1234.56").
    QString dateForm() const;
    QString numberExample() const;

    // ---- Documents ----

    // "14.12.2026" for de-DE; the default writes "12/14/2026".
    QString writeDate(QDate date) const;
    // The weekday's name: as it stands before a date ("long"), or on its own ("dayofweek"). The
    // default gives the English name either way.
    QString weekdayBeforeDate(QDate date) const;
    QString weekdayAlone(QDate date) const;
    // A number written with ASCII digits, "-" and "." (as the number stage makes it) in the
    // locale's own symbols: "-95.50" becomes "-95,50" for de-DE. The default leaves it as it is.
    QString localizedNumber(const QString &written) const;

    bool operator==(const EditionLocale &other) const { return name() == other.name(); }

private:
    // A number answer in the locale's symbols as readDecimalNumber reads it ("-95,50" is
    // "-95.50" in de-DE); nothing for any other text. Only with a locale.
    std::optional<QString> plainNumber(QStringView text) const;

    struct Forms;
    std::shared_ptr<const Forms> m_forms;
};
