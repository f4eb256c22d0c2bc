/*
 * Answers the questions of a German sample project once, then checks what a saved project file and
 * the filled documents make of those answers. Qt Test calls initTestCase before the other slots,
 * and they depend on it: it fills the shared session, which one slot saves and reopens and the
 * other turns into a text and an office document. What they write goes to one temporary directory
 * under different file names.
 */
#include "common/TestRegistry.h"
#include "core/builders/EngineFiller.h"
#include "core/builders/PackageFixture.h"
#include "core/builders/PrepareDocument.h"
#include "core/edition/Configuration.h"
#include "core/engine/TemplateEngine.h"
#include "core/session/ProjectSession.h"
#include "core/wizard/QuestionModel.h"

#include <QTemporaryDir>
#include <QTest>

// The German sample edition of the fixtures (config.txt says locale=de-DE), from its questions to
// its documents, as the window goes through it: the answers are checked in the German forms, kept
// as typed, and the documents write German dates and numbers.
class GermanEditionTest : public QObject
{
    Q_OBJECT

    static QString dataDir() { return QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/german-edition/"); }

    // Answers each question in order, each with the first of its candidates that is accepted;
    // returns, per variable, the candidates refused before it.
    static QHash<QString, QStringList> answerAll(ProjectSession &session,
                                                 const QHash<QString, QStringList> &candidates)
    {
        // When no candidate passes, the question stays without an answer and the isComplete check
        // in initTestCase fails. The outer loop ends when setQueuePosition refuses the place after
        // the last question, or at once when there is no current question.
        QHash<QString, QStringList> refused;
        do {
            const std::optional<QuestionLine> line = session.currentQuestionLine();
            if (!line)
                break;
            for (const QString &answer : candidates.value(line->variableName)) {
                session.setDraft(answer);
                if (session.commitDraft())
                    break;
                refused[line->variableName].append(answer);
            }
        } while (session.setQueuePosition(session.queuePosition() + 1));
        return refused;
    }

    QTemporaryDir m_dir;
    ProjectSession m_session;

private slots:
    void initTestCase()
    {
        // The locale has to be set before answering starts, because it decides which date and
        // number forms commitDraft accepts.
        m_session.setEditionLocale(readEditionLocale(dataDir()));
        m_session.setQuestionModel(readQuestionModel(dataDir() + QStringLiteral("vars.txt")));
        const QHash<QString, QStringList> refused =
            answerAll(m_session, {{"kundenname", {"erika mustermann"}},
                                  {"datebeginn", {"12/14/2026", "2026-12-14", "14.12.2026"}},
                                  {"numberofstundensatz", {"95.50", "95,50"}},
                                  {"numberofstunden", {"40"}}});
        // The refused dates name the same day as the accepted 14.12.2026, so it is the form that
        // is refused and not the date.
        QCOMPARE(refused.value("datebeginn"), (QStringList{"12/14/2026", "2026-12-14"}));
        QCOMPARE(refused.value("numberofstundensatz"), QStringList{"95.50"});
        QVERIFY(m_session.isComplete());
    }

    void projectKeepsTheAnswersAsTyped()
    {
        const QString path = m_dir.filePath(QStringLiteral("Angebot.pelq"));
        m_session.saveProject(path);
        ProjectSession reopened;
        reopened.loadProject(path);
        // The name is still in lower case here, although the documents print "Erika Mustermann":
        // the capitals come from filling the document, not from the stored answer.
        QCOMPARE(reopened.answers().lines(),
                 (QStringList{"kundenname=erika mustermann", "datebeginn=14.12.2026",
                              "numberofstundensatz=95,50", "numberofstunden=40"}));
    }

    void documentsWriteGermanDatesAndNumbers_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("part"); // the part of an office package that holds the text
        QTest::newRow("txt") << "Angebot.txt" << QString();
        QTest::newRow("docx") << "Angebot.docx"
                              << "word/document.xml";
    }

    void documentsWriteGermanDatesAndNumbers()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, part);
        TemplateEngine engine(dataDir() + QStringLiteral("Lists"), 1);
        engine.setEditionLocale(m_session.editionLocale());
        const QString output = m_dir.filePath(templateName);
        auto document =
            prepareDocument(dataDir() + QStringLiteral("Templates/") + templateName,
                            part.isEmpty() ? okTXT : okDOCX, engineFiller(engine, m_session.answers()));
        document->saveTo(output);
        document->finish();
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An office document is a package, so its text is taken from the part the row names. An
        // empty part marks the plain text row, where the whole file is the text.
        const QString text =
            QString::fromUtf8(part.isEmpty() ? file.readAll() : entryBytes(readPackage(output), part));
        // 28.12.2026 lies 14 days after the typed date, so both fall on a Monday; the weekday has
        // to come out in German as well.
        for (const char *expected :
             {"Angebot für Erika Mustermann", "beginnt am Montag, 14.12.2026;",
              "folgt am 28.12.2026 (ein Montag)", "beträgt 95,50 Euro", "also 764,00 Euro"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // 40 times 95,50 is 3820,00, written with a decimal comma, two decimals and no separator
        // for the thousands.
        if (part.isEmpty())
            QVERIFY(text.contains(QStringLiteral("Für 40 Stunden sind das 3820,00 Euro.")));
    }
};

PELKO_TEST(GermanEditionTest)
#include "GermanEditionTest.moc"
