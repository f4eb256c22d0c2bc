/*
 * Checks where an edition's data folder is found and how its config.txt becomes keys and a locale.
 * The path tests compare strings, while the file tests write raw bytes through a TestEdition and
 * read them back from its dataDir(). Slots ending in _data build a table, and Qt Test then runs
 * the slot of the same name once for each row.
 */
#include "core/edition/Configuration.h"
#include "common/TestEdition.h"
#include "common/TestRegistry.h"
#include "core/base/PelkoError.h"
#include "core/edition/BaseFolder.h"

#include <QTest>

class ConfigurationTest : public QObject
{
    Q_OBJECT

private slots:
    void appDocDirIsBelowTheBase()
    {
        QCOMPARE(appDocDirFor(QStringLiteral("/Applications/Letters.app")),
                 QStringLiteral("/Applications/Letters.app/Contents/Resources/Dorvapp/"));
        // The base comes with a trailing slash here and without one above; both must give a single
        // slash before Contents.
        QCOMPARE(appDocDirFor(QStringLiteral("/opt/pelko/")),
                 QStringLiteral("/opt/pelko/Contents/Resources/Dorvapp/"));
    }

    void baseFolderIsTheBundleOrTheExecutablesFolder_data()
    {
        // Column names and types must match the QFETCH calls in the slot that uses the table, or
        // the test fails at run time.
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<QString>("baseDir");
        QTest::newRow("bundle") << "/Applications/Pelko Letters.app/Contents/MacOS"
                                << "/Applications/Pelko Letters.app";
        QTest::newRow("bundle, trailing slash") << "/Applications/L.app/Contents/MacOS/"
                                                << "/Applications/L.app";
        QTest::newRow("plain folder") << "/opt/pelko"
                                      << "/opt/pelko";
        // The two levels are dropped only below a folder ending in .app; /home/ann is none, so the
        // path stays whole.
        QTest::newRow("Contents/MacOS outside a bundle") << "/home/ann/Contents/MacOS"
                                                         << "/home/ann/Contents/MacOS";
    }

    void baseFolderIsTheBundleOrTheExecutablesFolder()
    {
        QFETCH(QString, executableDir);
        QFETCH(QString, baseDir);
        QCOMPARE(baseDirOfExecutableDir(executableDir), baseDir);
    }

    void readsKeys_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("key in capitals") << QByteArray("APP_NAME=Letters\n") << "app_name"
                                         << "Letters";
        // The name is taken up to the = sign with its blank, so the line defines "app_name " and
        // looking up "app_name" finds nothing.
        QTest::newRow("blanks around = make another name") << QByteArray("app_name = Letters\n") << "app_name"
                                                           << "";
        QTest::newRow("empty value") << QByteArray("image1_url=\n") << "image1_url"
                                     << "";
        QTest::newRow("first of two wins") << QByteArray("app_name=One\r\napp_name=Two\r\n") << "app_name"
                                           << "One";
        // The mark is a literal of its own because a hex escape runs on through hex digits and
        // would swallow the following a. The length is passed since the zero bytes would otherwise
        // end the string early.
        QTest::newRow("utf-16 with mark") << QByteArray("\xFF\xFE"
                                                        "a\0p\0p\0_\0n\0a\0m\0e\0=\0L\0\xE9\0\r\0\n\0",
                                                        26)
                                          << "app_name"
                                          << "Lé";
        QTest::newRow("CR line ends") << QByteArray("x=1\rproject_extension=abc\r") << "project_extension"
                                      << "abc";
        // An absent key reads as an empty value, just like a key with nothing after the = sign;
        // only an absent file is an error.
        QTest::newRow("missing key") << QByteArray("app_name=Letters\n") << "image3_url"
                                     << "";
    }

    void readsKeys()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), file);
        QCOMPARE(readConfigFile(edition.dataDir()).value(key), value);
    }

    void editionLocale_data()
    {
        QTest::addColumn<QByteArray>("file"); // no config.txt when empty
        QTest::addColumn<QString>("name");    // empty: the default
        QTest::newRow("de-DE") << QByteArray("app_name=Briefe\nlocale=de-DE\n") << "de-DE";
        // Blanks after the = sign are trimmed from the locale name, unlike blanks before it, which
        // become part of the key.
        QTest::newRow("key in any case, blanks around the name") << QByteArray("LOCALE= en-GB \n") << "en-GB";
        QTest::newRow("absent") << QByteArray("app_name=Letters\n") << "";
        QTest::newRow("empty") << QByteArray("locale=\n") << "";
        QTest::newRow("no config.txt") << QByteArray() << "";
    }

    void editionLocale()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        TestEdition edition;
        // Leaving the file out must give the default locale, although readConfigFile() throws for
        // the same folder.
        if (!file.isEmpty())
            edition.write(QStringLiteral("config.txt"), file);
        QCOMPARE(readEditionLocale(edition.dataDir()).name(), name);
    }

    void unknownLocaleThrows()
    {
        TestEdition edition;
        edition.write(QStringLiteral("config.txt"), "locale=Deutsch\n");
        QVERIFY_THROWS_EXCEPTION(PelkoError, readEditionLocale(edition.dataDir()));
        // A well-formed name is refused too if no such locale is known. This call takes the list
        // directly, so the check does not depend on reading a file.
        QVERIFY_THROWS_EXCEPTION(PelkoError, editionLocaleOf(NameValueList({"locale=xx-YY"})));
    }

    void missingFileThrows()
    {
        TestEdition edition;
        QVERIFY_THROWS_EXCEPTION(PelkoError, readConfigFile(edition.dataDir()));
    }
};

PELKO_TEST(ConfigurationTest)
#include "ConfigurationTest.moc"
