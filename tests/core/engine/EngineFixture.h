#pragma once

#include "core/base/StringFns.h"
#include "core/engine/TemplateEngine.h"

#include <QDir>
#include <QTemporaryDir>

// A throw-away lists folder, a fixed "today" (Saturday 15 June 2024) and a seeded engine.
class EngineFixture
{
public:
    static QDate today() { return QDate(2024, 6, 15); }

    explicit EngineFixture(quint32 seed = 1)
        : m_engine(listsFolder(), seed, &EngineFixture::today)
    {
    }

    QString listsFolder() const { return m_dir.filePath(QStringLiteral("Lists")); }

    // Writes a list file (UTF-8); creates the folder on first use.
    void writeList(const QString &fileName, const QString &text)
    {
        QDir().mkpath(listsFolder());
        setFileFromString(QDir(listsFolder()).filePath(fileName), text);
    }

    // `answers`: name=value lines as the answers list holds them (escaped line breaks).
    QString fill(const QStringList &answers, const QString &text, OutputKind kind = okTXT)
    {
        QString result = text;
        m_engine.replaceVars(NameValueList(answers), kind, result);
        return result;
    }

    TemplateEngine &engine() { return m_engine; }

private:
    QTemporaryDir m_dir;
    TemplateEngine m_engine;
};
