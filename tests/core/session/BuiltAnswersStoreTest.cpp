/*
 * Writes the answers of builds into a folder through keep(), lists them newest first with list()
 * and reads one set back with answersOf(). All that the store remembers is in files, so the tests
 * also add and delete files behind its back. Each test works in a temporary folder of its own.
 */
#include "core/session/BuiltAnswersStore.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"
#include "core/base/PelkoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads milliseconds and a time zone offset. Times compare as moments, whatever offset they were
// written with.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

} // namespace

class BuiltAnswersStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void answersComeBackWithTheirDocumentNewestFirst()
    {
        QTemporaryDir dir;
        // The folder does not exist yet: listing gives nothing instead of failing, and the first
        // keep() creates it.
        const BuiltAnswersStore store(dir.filePath(QStringLiteral("made on the first build")));
        QVERIFY(store.list().isEmpty());
        // Lines that a simple format could lose: a letter outside ASCII, a backslash followed by n
        // that is not a line break, an empty line, a line without a name and an empty value.
        const QStringList lines{QStringLiteral("clientname=Zoë"), QStringLiteral("notes=two\\nlines \\ kept"),
                                QString(), QStringLiteral("a line without an equals sign"),
                                QStringLiteral("plan=")};
        // The path holds a line break, and what follows it looks like a field. Written raw, it
        // would split the document line of the file in two.
        const QString odd = QStringLiteral("/home/ann/Offers/Glass 100%\nname=x.docx");
        // Kept in the order middle, oldest, newest, so the order of the list must come from the
        // build times, not from the order of writing.
        store.keep(NameValueList(lines), odd, at("2026-01-02T14:32:00.500+01:00"));
        store.keep(NameValueList({QStringLiteral("q=older")}), QStringLiteral("/tmp/older.txt"),
                   at("2025-12-31T09:00:00Z"));
        store.keep(NameValueList(), QStringLiteral("/tmp/empty.html"), at("2026-01-03T08:00:00Z"));

        const QList<BuiltAnswers> kept = store.list();
        QCOMPARE(kept.size(), 3);
        QCOMPARE(kept.at(0).documentPath, QStringLiteral("/tmp/empty.html"));
        QCOMPARE(kept.at(1).documentPath, odd);
        // 14:32 at one hour ahead of UTC is 13:32 UTC, and the half second is kept too.
        QCOMPARE(kept.at(1).built, at("2026-01-02T13:32:00.500Z"));
        QCOMPARE(kept.at(2).documentPath, QStringLiteral("/tmp/older.txt"));
        QCOMPARE(store.answersOf(kept.at(1)).lines(), lines);
        QVERIFY(store.answersOf(kept.at(0)).isEmpty());
        // Answers may be private: only their owner reads them.
        QCOMPARE(QFileInfo(kept.at(1).filePath).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFileDevice::Permissions());
    }

    void onlyTheLatestAreKept()
    {
        QTemporaryDir dir;
        const BuiltAnswersStore store(dir.path());
        const QDateTime first = at("2026-03-01T10:00:00Z");
        // Two more than the limit, a minute apart. Numbers run from 0 to 51, so 0 and 1 are the
        // ones dropped and 2 is the oldest left.
        for (int i = 0; i < BuiltAnswersStore::MaxCount + 2; ++i)
            store.keep(NameValueList({QStringLiteral("n=%1").arg(i)}), QStringLiteral("/tmp/%1.txt").arg(i),
                       first.addSecs(60 * i));
        const QList<BuiltAnswers> kept = store.list();
        QCOMPARE(kept.size(), BuiltAnswersStore::MaxCount);
        QCOMPARE(kept.constFirst().documentPath, QStringLiteral("/tmp/51.txt"));
        QCOMPARE(kept.constLast().documentPath, QStringLiteral("/tmp/2.txt"));
        QCOMPARE(store.answersOf(kept.constLast()).lines(), QStringList{QStringLiteral("n=2")});
        // Hidden files are counted too: the dropped entries must be deleted, and writing must
        // leave no extra files behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), BuiltAnswersStore::MaxCount);
    }

    void filesThatAreNotTheStoresAreLeftOut()
    {
        QTemporaryDir dir;
        const BuiltAnswersStore store(dir.path());
        store.keep(NameValueList({QStringLiteral("q=1")}), QStringLiteral("/tmp/a.txt"),
                   at("2026-03-01T10:00:00Z"));
        // One file stops before its build time, one lacks the first line of the format and one has
        // a time that cannot be read. All end in ".answers", so the name alone cannot rule them
        // out.
        for (const auto &[name, bytes] : QList<std::pair<QString, QByteArray>>{
                 {QStringLiteral("cut.answers"), "Pelko built answers 1\ndocument=/x"},
                 {QStringLiteral("other.answers"), "q=1\n"},
                 {QStringLiteral("no time.answers"),
                  "Pelko built answers 1\ndocument=/x\nbuilt=soon\n\nq=1\n"}}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QList<BuiltAnswers> kept = store.list();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.constFirst().documentPath, QStringLiteral("/tmp/a.txt"));
        // A copy of the entry still names its file after that file is deleted. Reading it then
        // throws, instead of passing for an empty set of answers.
        BuiltAnswers gone = kept.constFirst();
        QVERIFY(QFile::remove(gone.filePath));
        QVERIFY_THROWS_EXCEPTION(PelkoError, store.answersOf(gone));
    }

    void unwritableFolderThrows()
    {
        QTemporaryDir dir;
        // Declared after dir, so it is destroyed before the temporary folder is removed.
        UnwritableFolder locked(dir.path());
        if (!locked.holds())
            QSKIP("no way to make a folder unwritable here");
        const BuiltAnswersStore store(dir.path());
        QVERIFY_THROWS_EXCEPTION(PelkoError,
                                 store.keep(NameValueList({QStringLiteral("q=1")}),
                                            QStringLiteral("/tmp/a.txt"), at("2026-03-01T10:00:00Z")));
    }
};

PELKO_TEST(BuiltAnswersStoreTest)
#include "BuiltAnswersStoreTest.moc"
