#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// A throw-away edition: a base folder with Contents/Resources/Dorvapp/ below it, filled by the
// test with exactly the files it needs.
class TestEdition
{
public:
    TestEdition() { QDir().mkpath(dataDir()); }

    QString baseDir() const { return m_root.path(); }
    QString dataDir() const { return m_root.path() + QStringLiteral("/Contents/Resources/Dorvapp/"); }

    // Writes `bytes` to a path relative to the data folder, creating folders on the way.
    void write(const QString &relativePath, const QByteArray &bytes) const
    {
        const QString path = dataDir() + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        file.write(bytes);
    }

private:
    QTemporaryDir m_root;
};
