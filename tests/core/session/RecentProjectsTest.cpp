/*
 * Checks the list of recently used projects against real files in a temporary folder. Paths are
 * added through one RecentProjects, which keeps them in the QSettings it was given, and a second
 * one on the same settings file stands for a new start. The two tests share the folder, so they
 * use different file numbers and settings files.
 */
#include "core/session/RecentProjects.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class RecentProjectsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Creates the empty project file on the first call for a number and afterwards just returns
    // its path, so calling it again for an expected value changes nothing.
    QString project(int number) const
    {
        const QString path = m_dir.filePath(QStringLiteral("projects/p%1.pelq").arg(number));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        return path;
    }

    QString settingsFile(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void mostRecentFirstEachFileOnceAtMostTen()
    {
        const QString ini = settingsFile("order.ini");
        {
            QSettings settings(ini, QSettings::IniFormat);
            RecentProjects recent(settings);
            QCOMPARE(recent.paths(), QStringList());
            // Twelve are added and ten kept, so projects 1 and 2 fall off the end. The empty path
            // added next must not take up a place.
            for (int i = 1; i <= 12; ++i)
                recent.add(project(i));
            recent.add(QString());
            QStringList expected;
            for (int i = 12; i >= 3; --i)
                expected.append(project(i));
            QCOMPARE(recent.paths(), expected);

            // The same file by other names: a link, "..", a path relative to the working folder.
            QVERIFY(QFile::link(project(5), m_dir.filePath(QStringLiteral("link.pelq"))));
            recent.add(m_dir.filePath(QStringLiteral("link.pelq")));
            recent.add(m_dir.filePath(QStringLiteral("projects/../projects/p7.pelq")));
            recent.add(QDir::current().relativeFilePath(project(9)));
            expected.removeAll(project(5));
            expected.removeAll(project(7));
            expected.removeAll(project(9));
            // Adding a known file moves it to the front, so the order is that of the last three
            // calls reversed: 9, 7, 5.
            expected = QStringList{project(9), project(7), project(5)} + expected;
            QCOMPARE(recent.paths(), expected);
        }
        // Kept in the settings: a new start sees the same list.
        QSettings settings(ini, QSettings::IniFormat);
        QCOMPARE(RecentProjects(settings).paths().first(), project(9));
        QCOMPARE(RecentProjects(settings).paths().size(), RecentProjects::MaxCount);
    }

    void removesOneAndDropsTheMissing()
    {
        QSettings settings(settingsFile("missing.ini"), QSettings::IniFormat);
        RecentProjects recent(settings);
        QStringList paths;
        for (int i = 21; i <= 25; ++i) {
            paths.append(project(i));
            recent.add(paths.last());
        }
        QVERIFY(QFile::remove(paths.at(1)));
        QVERIFY(QFile::remove(paths.at(3)));
        QVERIFY(QDir().mkdir(paths.at(3))); // a folder where the project was

        // The list reads 25, 24, 23, 22, 21. Files 24 and 22 are gone, the first replaced by a
        // folder, which does not count as a project; they are returned in list order.
        QCOMPARE(recent.dropMissing(), (QStringList{paths.at(3), paths.at(1)}));
        QCOMPARE(recent.paths(), (QStringList{paths.at(4), paths.at(2), paths.at(0)}));
        QCOMPARE(recent.dropMissing(), QStringList());

        // The detour through "." still names project 23. A second removal finds nothing and says
        // so by returning false.
        QVERIFY(recent.remove(m_dir.filePath(QStringLiteral("projects/./p23.pelq"))));
        QVERIFY(!recent.remove(paths.at(2)));
        QCOMPARE(recent.paths(), (QStringList{paths.at(4), paths.at(0)}));
    }
};

PELKO_TEST(RecentProjectsTest)
#include "RecentProjectsTest.moc"
