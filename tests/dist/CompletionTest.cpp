// The shell completion of pelko-build: its options, the data folder's templates by name, and
// files of the kind each option takes.
#include "common/TestRegistry.h"
#include "dist/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kCompletion = QStringLiteral(PELKO_BUILD_DIR "/dist/pelko-build.bash");
// Optional: complete() sources it only where it is installed.
const QString kBashCompletion = QStringLiteral("/usr/share/bash-completion/bash_completion");

// Creates the parent folders first, since QFile doesn't. False means the file couldn't be opened
// or took fewer bytes than given.
bool writeFile(const QString &path, const QByteArray &content = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// What bash offers for the last of the words, typed in folder; sorted, one a line.
QStringList complete(const QString &folder, const QStringList &words)
{
    QString script;
    // Sourced before the completion script, so that its functions are already defined when that
    // one runs.
    if (QFileInfo::exists(kBashCompletion))
        script += QStringLiteral("source '%1'\n").arg(kBashCompletion);
    // Sets by hand the variables bash fills when Tab is pressed. After the shift, "$@" holds only
    // the typed words: for three words COMP_CWORD is 2, the last one, and COMP_POINT puts the
    // cursor at the end of the line.
    script += QStringLiteral("source \"$1\"\nshift\n"
                             "COMP_WORDS=(\"$@\")\nCOMP_CWORD=$(($# - 1))\n"
                             "COMP_LINE=\"$*\"\nCOMP_POINT=${#COMP_LINE}\n"
                             "_pelko_build\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.setWorkingDirectory(folder);
    // After -c and the script, bash takes the next word as $0 and the rest from $1 on, so
    // kCompletion is $1. Passing the words as arguments, not pasting them into the script, keeps
    // spaces and an empty last word intact.
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"), kCompletion} + words);
    // A failure is returned as if it were an offer, so the caller's comparison fails and shows
    // bash's own message.
    if (!bash.waitForFinished(30000) || bash.exitCode() != 0)
        return {QStringLiteral("(bash failed: %1)").arg(QString::fromUtf8(bash.readAllStandardError()))};
    // With nothing to offer, printf still prints one empty line; skipping empty parts turns that
    // into an empty list.
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    offered.sort();
    return offered;
}

} // namespace

// initTestCase() fills the folder once, and the tests then only read it. Each row of offers()
// gives the typed words, the last being the one to complete, and what bash should offer.
class CompletionTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(kCompletion));
        // The folder the user types in, and an edition of its own with another project extension.
        QVERIFY(m_folder.isValid());
        // work and edition lie side by side, so "../edition" typed in work reaches the edition.
        // Upper-case extensions, a name with a space and files of unwanted kinds test the filters;
        // sub is there because folders are offered along with files.
        for (const char *name :
             {"work/client.pelq", "work/old.PELQ", "work/notes.txt", "work/table.csv", "work/Table two.CSV",
              "work/deck.pptx", "work/letter.docx", "work/out.pdf", "work/project.lqz", "work/sub/inner.txt",
              "edition/Templates/Memo.docx", "edition/Templates/Memo.txt", "edition/Templates/Slides.pptx",
              "edition/Templates/readme.md"})
            QVERIFY(writeFile(m_folder.filePath(QString::fromLatin1(name))));
        // The lines end in CR LF, so the extension has to be read as "lqz" without the CR, or
        // project.lqz wouldn't match.
        QVERIFY(writeFile(m_folder.filePath(QStringLiteral("edition/config.txt")),
                          "app_name=Other\r\nproject_extension=lqz\r\n"));
    }

    void offers_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("offered");

        const QString program = QStringLiteral(PELKO_BUILD_PROGRAM);
        // The sample edition beside the program in the build folder.
        const QStringList sampleTemplates =
            QDir(QFileInfo(program).path() + QStringLiteral("/Contents/Resources/Dorvapp/Templates"))
                .entryList(QDir::Files, QDir::Name);
        // A wrong path would give an empty list, and the row below would then expect no templates
        // at all.
        QVERIFY(sampleTemplates.contains(QStringLiteral("Offer letter.txt")));

        QTest::newRow("options") << QStringList{program, QStringLiteral("--te")}
                                 << QStringList{QStringLiteral("--template")};
        // An option typed in full is still offered, next to the longer one that starts with it.
        QTest::newRow("options sharing a start")
            << QStringList{program, QStringLiteral("--output")}
            << QStringList{QStringLiteral("--output"), QStringLiteral("--output-pattern")};
        QTest::newRow("templates of the edition beside the program, and template files")
            << QStringList{program, QStringLiteral("--template"), QString()}
            << (sampleTemplates + QStringList{QStringLiteral("deck.pptx"), QStringLiteral("letter.docx"),
                                              QStringLiteral("notes.txt"), QStringLiteral("sub")});
        // The M leaves out Slides.pptx, and readme.md is no template.
        QTest::newRow("templates of the edition --data-dir names")
            << QStringList{program, QStringLiteral("--data-dir"), QStringLiteral("../edition"),
                           QStringLiteral("--template"), QStringLiteral("M")}
            << QStringList{QStringLiteral("Memo.docx"), QStringLiteral("Memo.txt")};
        // Memo.txt and notes.txt, both offered for --template, drop out here.
        QTest::newRow("templates to repair: office ones only")
            << QStringList{program, QStringLiteral("--data-dir"), QStringLiteral("../edition"),
                           QStringLiteral("--repair-template"), QString()}
            << QStringList{QStringLiteral("Memo.docx"), QStringLiteral("Slides.pptx"),
                           QStringLiteral("deck.pptx"), QStringLiteral("letter.docx"), QStringLiteral("sub")};
        // The start of a name is matched by case: S finds Slides.pptx but not the folder sub.
        QTest::newRow("templates to check")
            << QStringList{program, QStringLiteral("--data-dir"), QStringLiteral("../edition"),
                           QStringLiteral("--check"), QStringLiteral("S")}
            << QStringList{QStringLiteral("Slides.pptx")};
        QTest::newRow("project files by the sample edition's extension, any case")
            << QStringList{program, QStringLiteral("--project"), QString()}
            << QStringList{QStringLiteral("client.pelq"), QStringLiteral("old.PELQ"), QStringLiteral("sub")};
        // The extension comes from that edition's config.txt, so client.pelq is no longer a
        // project file.
        QTest::newRow("project files by the extension of the edition --data-dir names")
            << QStringList{program, QStringLiteral("--data-dir"), QStringLiteral("../edition"),
                           QStringLiteral("--project"), QString()}
            << QStringList{QStringLiteral("project.lqz"), QStringLiteral("sub")};
        // The name with a space must come back as one offer, not two.
        QTest::newRow("tables") << QStringList{program, QStringLiteral("--batch"), QString()}
                                << QStringList{QStringLiteral("Table two.CSV"), QStringLiteral("sub"),
                                               QStringLiteral("table.csv")};
        // A fixed set of words, so neither files nor the folder sub appear.
        QTest::newRow("report formats") << QStringList{program, QStringLiteral("--format"), QString()}
                                        << QStringList{QStringLiteral("json"), QStringLiteral("text")};
        QTest::newRow("nothing for a number")
            << QStringList{program, QStringLiteral("--seed"), QString()} << QStringList{};
    }

    void offers()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        // complete() sorts what it returns, so the expected list is sorted the same way and the
        // order in the rows doesn't matter.
        offered.sort();
        QCOMPARE(complete(m_folder.filePath(QStringLiteral("work")), words), offered);
    }

    // Every option the program's --help names, and nothing else.
    void optionsAreTheProgramsOwn()
    {
        QString help;
        QCOMPARE(run(QStringLiteral(PELKO_BUILD_PROGRAM), {QStringLiteral("--help")}, &help), 0);
        QStringList options;
        // The part before "--" refuses a match inside a longer word or run of hyphens, and the
        // last character must be a letter, so "--output-pattern=" gives "--output-pattern".
        static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
        for (const QRegularExpressionMatch &match : option.globalMatch(help))
            if (!options.contains(match.captured()))
                options << match.captured();
        options.sort();
        // A bare "--" is the start of every long option, so the whole list is offered at once.
        QCOMPARE(complete(m_folder.path(), {QStringLiteral("pelko-build"), QStringLiteral("--")}), options);
    }
};

PELKO_TEST(CompletionTest)
#include "CompletionTest.moc"
