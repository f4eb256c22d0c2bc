#pragma once

// pelko-build run as a script runs it, and the files such a test writes and reads.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

struct PelkoBuildRun {
    int exitCode = -1; // -1: it did not end normally
    QString out;
    QString err;
};

// `temporaryFolder`: where the program's TMP, TMPDIR and TEMP point; the test's own environment
// when empty.
inline PelkoBuildRun runPelkoBuild(const QStringList &arguments, const QString &temporaryFolder = QString())
{
    QProcess process;
    if (!temporaryFolder.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"TMP", "TMPDIR", "TEMP"})
            environment.insert(QString::fromLatin1(name), temporaryFolder);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(PELKO_BUILD_PROGRAM), arguments);
    PelkoBuildRun result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline void writeTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
}

inline QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
