#include "core/session/ProjectFile.h"
#include "common/TestRegistry.h"
#include "core/base/AnswerEscaping.h"
#include "core/base/PelkoError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ProjectFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name = QStringLiteral("project.pelq")) const { return m_dir.filePath(name); }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
    }

    static QByteArray utf16(const QString &text)
    {
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }

private slots:
    void writesUtf16WithMarkAndLfAfterEveryLine()
    {
        writeBytes(path(), QByteArray(500, 'x')); // an older, longer project
        WriteProjectFile(path(), NameValueList({QStringLiteral("clientname=Åsa"), QStringLiteral("plan=")}));
        QCOMPARE(readBytes(path()),
                 QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("clientname=Åsa\nplan=\n")));
    }

    void emptyProjectIsTheMarkAlone()
    {
        WriteProjectFile(path(), NameValueList());
        QCOMPARE(readBytes(path()), QByteArray("\xFF\xFE", 2));
        QCOMPARE(ReadProjectFile(path()), NameValueList());
    }

    void everyLineComesBackAsItWasSaved()
    {
        const NameValueList answers({
            QStringLiteral("deliverables=") +
                EscapeAnswer(QStringLiteral("Shop pages\r\nOrder tracking\r\n")),
            QStringLiteral("unknownvariable=kept in its place"),
            QStringLiteral("plan="),
            QString(),
            QStringLiteral("a line without an equals sign"),
            QStringLiteral("path=C:\\new\\folder"),
        });
        WriteProjectFile(path(), answers);
        const NameValueList read = ReadProjectFile(path());
        QCOMPARE(read, answers);
        QCOMPARE(UnescapeAnswer(read.value(QStringLiteral("deliverables"))),
                 QStringLiteral("Shop pages\r\nOrder tracking\r\n"));
    }

    // Half a surrogate pair costs one character: the other answers stay, the line is named.
    void loneSurrogateCostsOneCharacter()
    {
        writeBytes(path(), QByteArray("\xFF\xFE", 2) + utf16(QStringLiteral("clientname=Ann\nnote=x") +
                                                             QChar(0xDC00) + QStringLiteral("y\nplan=go\n")));
        QList<int> mended;
        QCOMPARE(ReadProjectFile(path(), &mended),
                 NameValueList({QStringLiteral("clientname=Ann"), QStringLiteral("note=x\uFFFDy"),
                                QStringLiteral("plan=go")}));
        QCOMPARE(mended, QList<int>{2});
    }

    void readsEveryEncodingAndLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("clientname=Zoë\r\nnumberofweeks=6\r\n");
        QTest::newRow("utf-8 without mark, CR LF") << text.toUtf8();
        QTest::newRow("utf-8 with mark, LF") << "\xEF\xBB\xBF" + QString(text).remove(u'\r').toUtf8();
        QTest::newRow("utf-16 le, CR") << QByteArray("\xFF\xFE", 2) + utf16(QString(text).remove(u'\n'));
        QByteArray bigEndian("\xFE\xFF", 2);
        for (const QChar c : text)
            bigEndian += QByteArray(1, char(c.unicode() >> 8)) + QByteArray(1, char(c.unicode() & 0xFF));
        QTest::newRow("utf-16 be, CR LF") << bigEndian;
    }

    void readsEveryEncodingAndLineEnd()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(path(), bytes);
        QCOMPARE(ReadProjectFile(path()),
                 NameValueList({QStringLiteral("clientname=Zoë"), QStringLiteral("numberofweeks=6")}));
    }

    void missingFileIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(PelkoError, ReadProjectFile(path(QStringLiteral("none.pelq"))));
    }
};

PELKO_TEST(ProjectFileTest)
#include "ProjectFileTest.moc"
