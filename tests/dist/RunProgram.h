#pragma once

// Running the installed programs and the system's tools from the install and package tests.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs a program to its end; its exit code, or -1 when it did not run or did not end normally.
// Its standard output and error, merged, go to output.
inline int run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
               QString *output = nullptr, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    const QString text = QString::fromUtf8(process.readAll());
    if (output)
        *output = text;
    if (process.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), qPrintable(text));
    return process.exitCode();
}

inline int run(const QString &program, const QStringList &arguments, QString *output = nullptr,
               int timeoutMs = 120000)
{
    return run(program, arguments, QProcessEnvironment::systemEnvironment(), output, timeoutMs);
}
