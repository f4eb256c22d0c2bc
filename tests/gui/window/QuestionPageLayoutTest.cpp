#include "WizardWindow.h"
#include "common/TestRegistry.h"

#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

QByteArray sampleVars()
{
    QFile file(QStringLiteral(PELKO_SOURCE_DIR "/data/vars.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The label's text laid out at the label's width, as its own document lays it out.
QSizeF laidOut(const QLabel *label)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label->font());
    document.setHtml(label->text());
    document.setTextWidth(label->width());
    return QSizeF(document.idealWidth(), document.size().height());
}

// Neither text of the page is cut: each label is as large as its wrapped text, lies on the
// page, and the page lies in the scrolling area's view or can be scrolled through.
void checkNothingClipped(const WizardWindow &w)
{
    QScrollArea *area = w.ui().questionTextArea();
    QWidget *page = w.ui().questionTexts();
    for (QLabel *label : {w.ui().sectionLabel(), w.ui().questionLabel()}) {
        const QSizeF text = laidOut(label);
        QVERIFY2(text.width() <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(text.height() <= label->height(), qPrintable(label->objectName()));
        QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->objectName()));
        QVERIFY(page->rect().contains(label->geometry()));
    }
    QVERIFY(page->width() <= area->viewport()->width());
    QCOMPARE(area->verticalScrollBar()->maximum(), std::max(0, page->height() - area->viewport()->height()));
    // The answer box stands below the texts, above the banner, and keeps room for typing.
    QVERIFY(w.ui().answerBox()->y() >= area->geometry().bottom());
    const QPlainTextEdit *answer = w.ui().answerBox();
    QCOMPARE(answer->mapTo(w.form.get(), QPoint(0, answer->height() - 1)).y(), 424);
    QVERIFY(w.ui().answerBox()->height() >= 110);
}

} // namespace

// The question page's texts wrap, grow into the answer box's room and scroll: nothing is cut.
class QuestionPageLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void sampleEditionShowsEveryTextWhole()
    {
        WizardWindow w(sampleVars());
        const int total = w.form->session().totalQuestions();
        QVERIFY(total > 0);
        for (int position = 0; position < total; ++position) {
            QVERIFY(w.form->session().setQueuePosition(position));
            checkNothingClipped(w);
            if (QTest::currentTestFailed())
                qWarning("question %d: %s", position + 1, qPrintable(w.shownQuestion()));
            QCOMPARE(w.ui().questionTextArea()->verticalScrollBar()->maximum(), 0);
        }
    }

    void textsGrowIntoTheAnswerBoxRoomThenScroll()
    {
        const QByteArray sentence = "This sentence makes the question longer than its place. ";
        const QByteArray longCaption =
            "(" + QByteArray("A section name far too long for one line ").repeated(3) + ")\n";
        WizardWindow w(longCaption + "short=Short?\nmedium=" + sentence.repeated(6) +
                       "\nlong=" + sentence.repeated(40) + "<a href='https://example.org/end'>the end</a>\n");
        QScrollArea *area = w.ui().questionTextArea();

        // A short question under a long section name: the name wraps.
        checkNothingClipped(w);
        QVERIFY(w.ui().sectionLabel()->height() > 25);

        // A question of a few lines takes room from the answer box and does not scroll.
        w.answerAndNext(QStringLiteral("a"));
        checkNothingClipped(w);
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QVERIFY(w.ui().answerBox()->height() < 204);

        // A question longer than all the room scrolls, down to its last link.
        w.answerAndNext(QStringLiteral("b"));
        checkNothingClipped(w);
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        QCOMPARE(w.ui().answerBox()->height(), 110);
        QCOMPARE(area->focusPolicy(), Qt::TabFocus);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        const QLabel *question = w.ui().questionLabel();
        QVERIFY(question->mapTo(area->viewport(), QPoint(0, question->height())).y() <=
                area->viewport()->height());

        // Back on a short question, everything stands at its own place again.
        w.previous();
        w.previous();
        QCOMPARE(w.shownNumber(), 1);
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QCOMPARE(area->focusPolicy(), Qt::NoFocus);
    }

    void shortTextsKeepTheFixedPlaces()
    {
        WizardWindow w("(About you)\nname=What is your name?\n");
        const QPlainTextEdit *answer = w.ui().answerBox();
        QCOMPARE(QRect(answer->mapTo(w.form.get(), QPoint(0, 0)), answer->size()), QRect(15, 221, 578, 204));
        QCOMPARE(w.ui().missingAnswerMark()->geometry(), QRect(1, 1, 576, 202));
    }

    // In a short window (a large scale) a short question gives up its empty place before it
    // scrolls.
    void shortQuestionInAShortWindowDoesNotScroll()
    {
        WizardWindow w("(About you)\nname=What is your name?\n");
        w.form->resize(w.form->width(), w.form->minimumSizeHint().height());
        QScrollArea *area = w.ui().questionTextArea();
        QTRY_COMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        const QLabel *question = w.ui().questionLabel();
        QVERIFY(question->height() >= question->heightForWidth(question->width()));
        QVERIFY(w.ui().questionTexts()->rect().contains(question->geometry()));
    }

    void unusableVariablesFileSaysWhatAndWhere_data()
    {
        QTest::addColumn<QByteArray>("vars");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QByteArray() << "The file does not exist.";
        QTest::newRow("no section") << QByteArray("a=1\n(Empty)\n") << "It holds no section with a question.";
    }

    void unusableVariablesFileSaysWhatAndWhere()
    {
        QFETCH(QByteArray, vars);
        QFETCH(QString, why);
        WizardWindow w(vars);
        const QString dataFolder = QDir::cleanPath(w.edition.dataDir());
        QString shown = QTextDocumentFragment::fromHtml(w.shownQuestion()).toPlainText();
        shown.remove(QChar(0x200B));
        QVERIFY2(shown.contains(QStringLiteral("vars.txt")), qPrintable(shown));
        QVERIFY2(shown.contains(why), qPrintable(shown));
        QVERIFY2(shown.contains(QDir::toNativeSeparators(dataFolder)), qPrintable(shown));
        checkNothingClipped(w);

        // The folder is a link the author can open.
        w.ui().questionLabel()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.ui().questionLabel(), Qt::Key_Return);
        QCOMPARE(w.dialogs->opened,
                 QStringList{QUrl::fromLocalFile(dataFolder).toString(QUrl::FullyEncoded)});
    }
};

PELKO_TEST(QuestionPageLayoutTest)
#include "QuestionPageLayoutTest.moc"
