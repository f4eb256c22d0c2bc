/*
 * Settles which language the window speaks and keeps its translators installed. The pinned
 * language or the system's list goes to the constructor, which stops at the first entry it can
 * serve. The translators are members, so the object must live as long as its texts are needed.
 */
#include "gui/window/WindowTranslations.h"

#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"
#include "core/edition/Configuration.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>

QString translationsDirFor(const QString &baseDir)
{
    QString base = baseDir;
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/Contents/Resources/translations/");
}

QString pinnedLanguageOf(const QString &baseDir)
{
    try {
        return trimControl(readConfigFile(appDocDirFor(baseDir)).value(ConfigKey::Language));
    } catch (const PelkoError &) {
        // An unreadable file counts as no pinned language, and windowLanguages then falls back to
        // the system's list.
        return {};
    }
}

QStringList windowLanguages(const QString &pinned, const QStringList &systemLanguages)
{
    return pinned.isEmpty() ? systemLanguages : QStringList{pinned};
}

WindowTranslations::WindowTranslations(const QString &translationsDir, const QStringList &languages)
{
    for (const QString &language : languages) {
        // QTranslator drops the name's parts from the end until a file fits: de_Latn_DE, de_Latn, de.
        const QString name = QString(language).replace(u'-', u'_');
        // English ends the search with nothing installed: for "en-US", "de" the window stays
        // English even though German could be loaded.
        if (name.section(u'_', 0, 0).compare(u"en", Qt::CaseInsensitive) == 0)
            return;
        if (!m_program.load(QStringLiteral("pelko_") + name, translationsDir))
            continue;
        // Taken from the file found, not the name asked for: de_AT served by pelko_de.qm gives
        // "de" once the six characters of "pelko_" are cut.
        m_language = QFileInfo(m_program.filePath()).completeBaseName().mid(6);
        QCoreApplication::installTranslator(&m_program);
        for (const QString &folder : {translationsDir, QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
            if (m_qt.load(QStringLiteral("qtbase_") + name, folder)) {
                QCoreApplication::installTranslator(&m_qt);
                break;
            }
        }
        return;
    }
}

WindowTranslations::~WindowTranslations()
{
    // Removing a translator that was never installed does nothing.
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_program);
}
