#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

// The window's language: pelko_<language>.qm from the program's translations folder, with Qt's own
// qtbase_<language>.qm so that standard buttons and file panels speak the same language. English
// is the program's own language and needs no file.

// The translations folder below a base folder (the bundle, or the executable's folder):
// base + "/Contents/Resources/translations/".
QString translationsDirFor(const QString &baseDir);

// The `language` key of the edition's config.txt below `baseDir` (such as "de"); empty when there
// is none or the file cannot be read (the window reports that itself).
QString pinnedLanguageOf(const QString &baseDir);

// The languages to try, in order: the pinned language alone when there is one, else the
// system's (QLocale::system().uiLanguages()).
QStringList windowLanguages(const QString &pinned, const QStringList &systemLanguages);

// Installs on the application, for as long as it lives, the translations of the first of
// `languages` that is English or that the program has a translation for ("de-AT" takes
// pelko_de.qm when there is no pelko_de_AT.qm). Qt's own are looked for in the translations
// folder first, then where Qt keeps them.
class WindowTranslations
{
public:
    WindowTranslations(const QString &translationsDir, const QStringList &languages);
    ~WindowTranslations();
    WindowTranslations(const WindowTranslations &) = delete;
    WindowTranslations &operator=(const WindowTranslations &) = delete;

    // The language of the program's file ("de"); empty when the window stays English.
    QString language() const { return m_language; }
    // The files loaded; empty when none.
    QString programFile() const { return m_program.filePath(); }
    QString qtFile() const { return m_qt.filePath(); }

private:
    QTranslator m_program;
    QTranslator m_qt;
    QString m_language;
};
