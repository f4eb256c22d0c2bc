/*
 * Drives BuildFlow through whole builds on real files. A small text template is written to a
 * temporary folder shared by the tests, prepare fills it through fillName, and the test then ends
 * the build by saving, by its own writer or by discarding. Output goes to a separate subfolder, so
 * a listing of that subfolder shows exactly what the ending left behind. Prepare has to come
 * first, since the endings work on the document it makes.
 */
#include "core/builders/BuildFlow.h"
#include "common/TestRegistry.h"
#include "common/UnwritableFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Serves both as the exact headline of a failed save and as the start of its full message, where a
// blank line and the reason follow it.
const QString CannotSave = QStringLiteral("Cannot save to the specified file. Please choose another file.");

// Stands in for the template engine: [name] becomes Ann.
void fillName(QString &text, OutputKind)
{
    text.replace(QStringLiteral("[name]"), QStringLiteral("Ann"));
}

// The marker returned for a file that cannot be opened keeps a missing file from comparing equal
// to an empty one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The steps every build takes: prepare, then save or discard, the document finished either way,
// each failure reported with its stage and the text the user sees.
class BuildFlowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call overwrites the same letter.txt, so a test must prepare its build before writing
    // another template. The file is closed when the function returns, which puts the bytes on disk
    // before prepare reads them.
    QString writeTemplate(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("letter.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write fixture");
        file.write(bytes);
        return path;
    }

    // The files of a folder made for one test.
    QString freshFolder(const QString &name)
    {
        // Any earlier folder of this name is removed first, because the rows of a data-driven test
        // all use the same name and would otherwise see each other's files.
        const QString folder = m_dir.filePath(name);
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            qFatal("cannot make fixture folder");
        return folder;
    }

    // Hidden entries are listed too, so a temporary file left beside the output makes a comparison
    // fail.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void savedDocumentIsTheFilledTemplate()
    {
        const QString folder = freshFolder(QStringLiteral("saved"));
        BuildFlow build;
        const BuildStepOutcome prepared = build.prepare(writeTemplate("Dear [name]\n"), okTXT, fillName);
        QVERIFY(!prepared.failure && !prepared.cleanUpFailure);
        QVERIFY(build.hasDocument());
        // The bytes are taken before saving because the build holds no document afterwards.
        const QByteArray bytes = build.document().documentBytes();
        // A text document starts with the UTF-8 byte-order mark, though the template was written
        // without one.
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                                   "Dear Ann\n"));

        const BuildStepOutcome saved = build.saveTo(folder + QStringLiteral("/letter.txt"));
        QVERIFY(!saved.failure && !saved.cleanUpFailure);
        QVERIFY(!build.hasDocument());
        QCOMPARE(readBytes(folder + QStringLiteral("/letter.txt")), bytes);
    }

    // Whatever the second step meets, it ends the document, and only a save writes anything.
    void everyEndingFinishesTheDocument_data()
    {
        // The word in this column selects the branch taken in the test: "discard", "pdf", or one
        // of the two writer endings.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("shown"); // the failure's text, or its start; empty: none
        QTest::addColumn<QStringList>("written");

        QTest::newRow("discarded") << "discard" << QString() << QStringList();
        QTest::newRow("the caller's writer") << "writer" << QString() << QStringList{"copy.txt"};
        QTest::newRow("the caller's writer fails")
            << "failing writer" << CannotSave + "\r\n\r\nNo room on the stick." << QStringList();
        QTest::newRow("PDF from a text template")
            << "pdf" << CannotSave + "\r\n\r\nA PDF is made from a Word or PowerPoint template"
            << QStringList();
    }

    void everyEndingFinishesTheDocument()
    {
        QFETCH(QString, ending);
        QFETCH(QString, shown);
        QFETCH(QStringList, written);
        const QString folder = freshFolder(QStringLiteral("ending"));
        BuildFlow build;
        QVERIFY(!build.prepare(writeTemplate("Dear [name]"), okTXT, fillName).failure);

        BuildStepOutcome outcome;
        if (ending == u"discard") {
            outcome = build.discard();
        } else if (ending == u"pdf") {
            outcome = build.saveTo(folder + QStringLiteral("/letter.pdf"));
        } else {
            const bool fails = ending == u"failing writer";
            // The callback does the writing itself. An error it throws does not reach the test:
            // save returns it as a failure of the Save stage, with the error's text after the
            // headline.
            outcome = build.save([&](PreparedDocument &document) {
                if (fails)
                    throw PelkoError(QStringLiteral("No room on the stick."));
                document.saveTo(folder + QStringLiteral("/copy.txt"));
            });
        }

        QVERIFY(!build.hasDocument());
        QVERIFY(!outcome.cleanUpFailure);
        if (shown.isEmpty()) {
            QVERIFY2(!outcome.failure, qPrintable(outcome.failure ? outcome.failure->message() : QString()));
        } else {
            QVERIFY(outcome.failure);
            QCOMPARE(outcome.failure->stage(), BuildError::Stage::Save);
            QVERIFY2(outcome.failure->message().startsWith(shown), qPrintable(outcome.failure->message()));
            QCOMPARE(outcome.failure->headline(), CannotSave);
        }
        // Compares the complete listing: copy.txt alone after the working writer, and nothing at
        // all after a discard or a failure.
        QCOMPARE(entries(folder), written);
    }

    void templateThatCannotBeReadLeavesNothingToSave()
    {
        BuildFlow build;
        // No test creates gone.txt, so reading the template fails. The failure carries the
        // Template stage, which sets it apart from one met while saving.
        const BuildStepOutcome prepared =
            build.prepare(m_dir.filePath(QStringLiteral("gone.txt")), okTXT, fillName);
        QVERIFY(prepared.failure);
        QCOMPARE(prepared.failure->stage(), BuildError::Stage::Template);
        QVERIFY2(prepared.failure->reason().contains(QStringLiteral("gone.txt")),
                 qPrintable(prepared.failure->reason()));
        QVERIFY(!build.hasDocument());
    }

    // As a failed project save does, the message names the file and gives the system's reason.
    void unwritableFolderNamesTheFileAndTheReason()
    {
        const QString folder = freshFolder(QStringLiteral("locked"));
        const QString output = folder + QStringLiteral("/letter.txt");
        {
            // The inner block closes the old file, so its text is on disk before the folder is
            // locked.
            QFile old(output);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old letter");
        }
        BuildFlow build;
        // Prepared before the folder is locked, and from a template outside it, so that only the
        // save can fail.
        QVERIFY(!build.prepare(writeTemplate("Dear [name]"), okTXT, fillName).failure);
        {
            UnwritableFolder locked(folder);
            // Where the lock has no effect the save would succeed, so the test is skipped rather
            // than failed.
            if (!locked.holds())
                QSKIP("no way to make a folder unwritable here");
            const BuildStepOutcome saved = build.saveTo(output);
            QVERIFY(saved.failure);
            QCOMPARE(saved.failure->stage(), BuildError::Stage::Save);
            QCOMPARE(saved.failure->message(), cannotSaveText(output, locked.reason()));
            QCOMPARE(saved.failure->reason(),
                     QStringLiteral("Cannot write \"%1\". %2").arg(output, locked.reason()));
        }
        QVERIFY(!build.hasDocument());
        // A failed save must leave the previous letter intact, and the listing after it shows that
        // no partial or temporary file stays beside it.
        QCOMPARE(readBytes(output), QByteArray("old letter"));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("letter.txt")});
    }
};

PELKO_TEST(BuildFlowTest)
#include "BuildFlowTest.moc"
