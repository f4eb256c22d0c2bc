/*
 * Checks which translation is chosen from the system's languages and an optional pinned one, and
 * that displayed text really changes with it. windowLanguages joins the two inputs into the list
 * WindowTranslations works from, and the object then reports its language and files. The
 * translations last as long as that object, so each one must be gone before the next row expects
 * English again. The second test reads the pinned language from an edition's config.txt through
 * pinnedLanguageOf.
 */
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "gui/window/WindowTranslations.h"

#include <QCoreApplication>
#include <QTest>

// Which translations the window loads: the program's pelko_<language>.qm of the build's
// translations folder and Qt's qtbase_<language>.qm, for the system's languages or the edition's
// pinned one.
class TranslationsTest : public QObject
{
    Q_OBJECT

    static QString translationsDir() { return translationsDirFor(QStringLiteral(PELKO_SAMPLE_BASE_DIR)); }

    // A standard button's text as Qt's own translations give it.
    static QString cancelText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

private slots:
    void picksTheLanguage_data()
    {
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("language"); // empty: English, nothing loaded
        QTest::addColumn<QString>("cancel");
        const QStringList german{"de-Latn-DE", "de-DE", "de"};
        const QStringList french{"fr-Latn-FR", "fr-FR", "fr"};
        QTest::newRow("system German") << "" << german << "de"
                                       << "Abbrechen";
        QTest::newRow("system French") << "" << french << "fr"
                                       << "Annuler";
        // The list holds no plain "de", so "de-AT" itself has to lead to the German files.
        QTest::newRow("Austrian German takes German") << "" << QStringList{"de-AT"} << "de"
                                                      << "Abbrechen";
        // Spanish has no translation here and is passed over; "fr-CA" then gives French.
        QTest::newRow("first language with a translation") << "" << QStringList{"es-ES", "fr-CA"} << "fr"
                                                           << "Annuler";
        // English loads no file but still ends the search, so the German entry behind it is not
        // used.
        QTest::newRow("English before German stays English") << "" << QStringList{"en-US", "de-DE"} << ""
                                                             << "Cancel";
        QTest::newRow("pinned German on a French system") << "de" << french << "de"
                                                          << "Abbrechen";
        QTest::newRow("pinned French on a German system") << "fr" << german << "fr"
                                                          << "Annuler";
        QTest::newRow("pinned English") << "en" << german << ""
                                        << "Cancel";
        // A pin replaces the system's list instead of heading it: with "es" pinned, German is not
        // tried as a fallback.
        QTest::newRow("pinned language without a translation is English") << "es" << german << ""
                                                                          << "Cancel";
    }

    void picksTheLanguage()
    {
        QFETCH(QString, pinned);
        QFETCH(QStringList, system);
        QFETCH(QString, language);
        QFETCH(QString, cancel);
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        {
            // Named and held in its own block: a temporary would be gone before the checks, and
            // the end of the block removes the translations for the last comparison.
            const WindowTranslations translations(translationsDir(), windowLanguages(pinned, system));
            QCOMPARE(translations.language(), language);
            QCOMPARE(translations.programFile(),
                     language.isEmpty() ? QString() : translationsDir() + "pelko_" + language + ".qm");
            // Only the file name is compared, so the test does not depend on the folder Qt's
            // translations come from.
            QCOMPARE(QFileInfo(translations.qtFile()).fileName(),
                     language.isEmpty() ? QString() : "qtbase_" + language + ".qm");
            // Shows that the file is in use and not merely found, since this text comes from Qt's
            // translations.
            QCOMPARE(cancelText(), cancel);
        }
        // Gone with the object.
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }

    void pinnedByTheEditionsConfiguration_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("pinned");
        QTest::newRow("language key") << QByteArray("app_name=Briefe\nlanguage=de\n") << "de";
        QTest::newRow("key in any case, blanks around") << QByteArray("LANGUAGE= fr \n") << "fr";
        QTest::newRow("absent") << QByteArray("app_name=Letters\n") << "";
        QTest::newRow("no config.txt") << QByteArray() << "";
    }

    void pinnedByTheEditionsConfiguration()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, pinned);
        TestEdition edition;
        // Empty bytes mean that no file is written, which is the "no config.txt" row.
        if (!config.isEmpty())
            edition.write(QStringLiteral("config.txt"), config);
        QCOMPARE(pinnedLanguageOf(edition.baseDir()), pinned);
        const WindowTranslations translations(
            translationsDir(), windowLanguages(pinnedLanguageOf(edition.baseDir()), {"de-DE"}));
        // Without a pin the system's "de-DE" decides and gives "de". The row with "fr" is the one
        // where pin and system differ, so it shows that the pin wins.
        QCOMPARE(translations.language(), pinned.isEmpty() ? QStringLiteral("de") : pinned);
    }
};

PELKO_TEST(TranslationsTest)
#include "TranslationsTest.moc"
