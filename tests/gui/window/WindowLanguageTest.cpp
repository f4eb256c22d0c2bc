/*
 * Runs a shown wizard window over throw-away editions to check that two settings stay apart: the
 * edition's locale, which decides the dates and numbers accepted and the form they take in built
 * documents, and the window's language, which decides labels, tooltips and default messages. Each
 * `_data` slot fills the table that the slot of the same name reads row by row. A test installs
 * the translations first, then creates the window, answers questions through it and compares the
 * dialogs recorded in `w.dialogs`. The translations hold only while their object lives, so it has
 * to be declared before the window and outlive it.
 */
#include "BuildWindow.h"
#include "common/TestRegistry.h"
#include "gui/controls/Image.h"
#include "gui/controls/MessageDialogEx.h"
#include "gui/window/QtDialogs.h"
#include "gui/window/WindowTranslations.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace {

// Ends in a slash, so that a relative path can be appended as it is.
QString germanEdition()
{
    return QStringLiteral(PELKO_SOURCE_DIR "/tests/fixtures/german-edition/");
}

QByteArray fixtureFile(const QString &relativePath)
{
    QFile file(germanEdition() + relativePath);
    // A missing fixture stops the whole run here. Returning a null array instead would go
    // unnoticed at first, as WizardWindow writes no vars.txt when its variables are null.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the German edition has no %s", qPrintable(relativePath));
    return file.readAll();
}

// The German edition as it lies among the fixtures: locale=de-DE, its questions and templates.
void copyGermanEdition(const TestEdition &edition)
{
    // One relative path serves as source and target. The edition's config.txt and vars.txt are not
    // copied here, because WizardWindow writes them from its own arguments.
    for (const char *name : {"Templates/Angebot.txt", "Templates/Angebot.docx"})
        edition.write(QString::fromLatin1(name), fixtureFile(QString::fromLatin1(name)));
}

// The base constructor writes config.txt and vars.txt, then calls copyGermanEdition, and only then
// creates the main window, so the templates are in place when it starts.
struct GermanEditionWindow : WizardWindow {
    GermanEditionWindow()
        : WizardWindow(fixtureFile(QStringLiteral("vars.txt")), copyGermanEdition,
                       fixtureFile(QStringLiteral("config.txt")))
    {
    }
};

// The window's translations for `language` ("de", "fr"; empty: English), while the object lives.
std::unique_ptr<WindowTranslations> speaking(const QString &language)
{
    // The caller has to keep the pointer in a local declared before its window. Locals are
    // destroyed in reverse order, so the window goes first; a discarded result would end the
    // translations at once.
    return std::make_unique<WindowTranslations>(
        translationsDirFor(QStringLiteral(PELKO_SAMPLE_BASE_DIR)),
        QStringList{language.isEmpty() ? QStringLiteral("en") : language});
}

// Types `answer` on the question at `position` and presses Next; true when the window moved on.
bool answerAt(const WizardWindow &w, int position, const QString &answer)
{
    // Jumps straight to the question, so a row can test question 3 without answering 0 to 2.
    w.form->session().setQueuePosition(position);
    w.answerAndNext(answer);
    // A refused answer leaves the position where it was: from 1, an accepted date gives 2 and
    // true, a refused one stays at 1 and gives false.
    return w.form->session().queuePosition() == position + 1;
}

} // namespace

// The window in the edition's locale (dates and numbers) and in the user's language (its own
// words, and the answer checks' messages).
class WindowLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    // Questions of the German edition: 0 kundenname, 1 datebeginn and 2 numberofstundensatz (each
    // with a message of its own), 3 numberofstunden (without).
    void germanEditionChecksAnswersByItsLocale_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message"); // empty: accepted
        // The edition's own messages for questions 1 and 2, expected in German whatever language
        // the window speaks.
        const QString ownDate =
            QStringLiteral("Bitte geben Sie das Datum als TT.MM.JJJJ ein, etwa 14.12.2026.");
        const QString ownNumber = QStringLiteral("Bitte geben Sie eine Zahl ein, etwa 95,50.");
        QTest::newRow("German date") << "" << 1 << "14.12.2026"
                                     << "";
        // One-digit days and months and a two-digit year are accepted too.
        QTest::newRow("German date, short year") << "" << 1 << "1.2.27"
                                                 << "";
        QTest::newRow("American date") << "" << 1 << "12/14/2026" << ownDate;
        // The form is right but February has no 31st, so the check has to go by the calendar and
        // not just by the pattern.
        QTest::newRow("no such day") << "" << 1 << "31.02.2026" << ownDate;
        QTest::newRow("edition's message in a French window") << "fr" << 1 << "12/14/2026" << ownDate;
        QTest::newRow("decimal comma") << "" << 2 << "95,50"
                                       << "";
        // Refused, and not read as 9550 with the point taken for the German thousands separator.
        QTest::newRow("decimal point") << "" << 2 << "95.50" << ownNumber;
        // Question 3 has no message of its own, so the wording follows the window's language while
        // the sample number follows the edition's locale: an English sentence with 1234,56.
        QTest::newRow("default message, English window") << "" << 3 << "zwei"
                                                         << "Please enter a valid number, such as 1234,56.";
        QTest::newRow("default message, German window")
            << "de" << 3 << "zwei"
            << "Bitte geben Sie eine gültige Zahl ein, etwa 1234,56.";
        QTest::newRow("default message, French window")
            << "fr" << 3 << "12.5"
            << "Veuillez saisir un nombre valide, par exemple 1234,56.";
    }

    void germanEditionChecksAnswersByItsLocale()
    {
        QFETCH(QString, language);
        QFETCH(int, position);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        const auto translations = speaking(language);
        GermanEditionWindow w;
        // No dialog at the start means the locale was taken without an error, and that any message
        // found below comes from the answer.
        QVERIFY(w.dialogs->shown.isEmpty());
        QCOMPARE(w.form->session().editionLocale().name(), QStringLiteral("de-DE"));
        // An empty message stands for acceptance: "14.12.2026" has to move on, "31.02.2026" has to
        // stay and give exactly one message.
        QCOMPARE(answerAt(w, position, answer), message.isEmpty());
        // The empty case needs its own list, since QStringList{message} would hold one empty
        // string and not equal a list without entries.
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information),
                 message.isEmpty() ? QStringList() : QStringList{message});
    }

    void defaultMessagesInTheWindowsLanguage_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        // Ends in a newline, so that a row can append its locale line directly.
        const QByteArray plain = "app_name=Letters\nproject_extension=abc\n";
        // Without a locale dates are read month first, which refuses 14.12.2026.
        QTest::newRow("no locale, English") << plain << ""
                                            << "datex"
                                            << "14.12.2026"
                                            << "Please enter a valid date as mm/dd/yyyy.";
        QTest::newRow("no locale, German") << plain << "de"
                                           << "datex"
                                           << "14.12.2026"
                                           << "Bitte geben Sie ein gültiges Datum im Format MM/TT/JJJJ ein.";
        // Without a locale the number message gives no sample number, unlike the one in the German
        // edition.
        QTest::newRow("no locale, French number") << plain << "fr"
                                                  << "numberofx"
                                                  << "1,5"
                                                  << "Veuillez saisir un nombre valide.";
        // From here on the locale sets the order and separators of the date and the window's
        // language sets the letters: de-DE in German gives TT.MM.JJJJ, en-GB in French JJ/MM/AAAA,
        // sv-SE in English YYYY-MM-DD.
        QTest::newRow("de-DE, German") << plain + "locale=de-DE\n"
                                       << "de"
                                       << "datex"
                                       << "12/14/2026"
                                       << "Bitte geben Sie ein gültiges Datum im Format TT.MM.JJJJ ein.";
        // Day first, 12/14/2026 would name a fourteenth month.
        QTest::newRow("en-GB, French") << plain + "locale=en-GB\n"
                                       << "fr"
                                       << "datex"
                                       << "12/14/2026"
                                       << "Veuillez saisir une date valide au format JJ/MM/AAAA.";
        QTest::newRow("sv-SE, English") << plain + "locale=sv-SE\n"
                                        << ""
                                        << "datex"
                                        << "14.12.2026"
                                        << "Please enter a valid date as YYYY-MM-DD.";
        QTest::newRow("own message, German") << plain + "locale=de-DE\n"
                                             << "de"
                                             << "dateown"
                                             << "12/14/2026"
                                             << "Datum bitte!";
    }

    void defaultMessagesInTheWindowsLanguage()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, language);
        QFETCH(QString, variable);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        const auto translations = speaking(language);
        // The text after ||| is the question's own message, which is shown in place of the default
        // one.
        WizardWindow w("(A)\ndatex=When?\nnumberofx=How many?\ndateown=When?|||Datum bitte!\n", config);
        QVERIFY(w.dialogs->shown.isEmpty());
        // The list has to keep the order of the questions above, as the index found is used as the
        // queue position; a name missing from it would give -1.
        const int position = QStringList{"datex", "numberofx", "dateown"}.indexOf(variable);
        QVERIFY(!answerAt(w, position, answer));
        QCOMPARE(w.dialogs->texts(ScriptedDialogs::Kind::Information), QStringList{message});
    }

    void pageSaysWhichFormItExpects_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("form");
        const QByteArray german = fixtureFile(QStringLiteral("config.txt"));
        // Works on a copy, because replace changes the array it is called on. The fixture has to
        // hold exactly this line: if it were written differently, nothing would be removed and the
        // rows without a locale would run with one.
        const QByteArray noLocale = QByteArray(german).replace("locale=de-DE\n", "");
        QTest::newRow("plain question") << german << "" << 0 << "";
        QTest::newRow("date") << german << "" << 1 << "Enter the date as DD.MM.YYYY";
        QTest::newRow("number") << german << "" << 2 << "Enter a number such as 1234,56";
        QTest::newRow("date, German window")
            << german << "de" << 1 << "Geben Sie das Datum als TT.MM.JJJJ ein";
        QTest::newRow("number, French window")
            << german << "fr" << 3 << "Saisissez un nombre, par exemple 1234,56";
        // Without a locale the page looks as it always did.
        QTest::newRow("no locale, date") << noLocale << "de" << 1 << "";
        QTest::newRow("no locale, number") << noLocale << "" << 2 << "";
    }

    void pageSaysWhichFormItExpects()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, language);
        QFETCH(int, position);
        QFETCH(QString, form);
        const auto translations = speaking(language);
        // No templates are copied, as only the question page is looked at.
        WizardWindow w(fixtureFile(QStringLiteral("vars.txt")), config);
        w.form->session().setQueuePosition(position);
        QCOMPARE(w.ui().answerBox()->placeholderText(), form);
        // A screen reader hears it after the question.
        const QString description = w.ui().answerBox()->accessibleDescription();
        // With a form, the description has to end in a line of its own such as "Enter the date as
        // DD.MM.YYYY". Without one it has to be a single line, so that no empty line trails the
        // question.
        QVERIFY2(form.isEmpty() ? !description.contains(u'\n') : description.endsWith(u'\n' + form),
                 qPrintable(description));
    }

    // The window says why the locale is refused, as the core gives the reason: a name not known,
    // or a calendar that dates cannot follow.
    void refusedLocaleIsReportedAndTheDefaultKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not known") << "zz-QQ"
                                   << "is not known";
        QTest::newRow("not Gregorian") << "th-TH"
                                       << "counts years in the Buddhist calendar";
    }

    void refusedLocaleIsReportedAndTheDefaultKept()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // The second question gives Next a position 1 to reach, which is what answerAt looks for
        // after the date.
        WizardWindow w("(A)\ndatex=When?\nq2=Then?\n",
                       "app_name=Letters\nproject_extension=abc\nlocale=" + name.toLatin1() + '\n');
        const QStringList errors = w.dialogs->texts(ScriptedDialogs::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.constFirst().contains(u'"' + name + u'"'), qPrintable(errors.constFirst()));
        QVERIFY2(errors.constFirst().contains(reason), qPrintable(errors.constFirst()));
        // th-TH is a known name, so its error has to give the calendar as the reason and not the
        // other one as well.
        if (name == u"th-TH")
            QVERIFY2(!errors.constFirst().contains(QStringLiteral("not known")),
                     qPrintable(errors.constFirst()));
        QVERIFY(w.form->session().editionLocale().isDefault());
        // The default locale is proved by use: 12/14/2026 is accepted month first and recorded as
        // typed.
        QVERIFY(answerAt(w, 0, QStringLiteral("12/14/2026")));
        QCOMPARE(w.recorded(QStringLiteral("datex")), QStringLiteral("12/14/2026"));
        QVERIFY(w.dialogs->texts(ScriptedDialogs::Kind::Information).isEmpty());
    }

    void germanEditionBuildsInItsLocale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("TXT") << "TXT";
        QTest::newRow("DOCX") << "DOCX";
    }

    void germanEditionBuildsInItsLocale()
    {
        QFETCH(QString, kind);
        // Declared before the window, so the folder for the built document is still there until
        // the window is gone.
        QTemporaryDir output;
        GermanEditionWindow w;
        // Each answer goes to the question the one before it led to, so a single refusal would put
        // the rest on the wrong questions. The check for shown dialogs below would catch that.
        for (const char *answer : {"erika mustermann", "14.12.2026", "95,50", "8"})
            w.answerAndNext(QString::fromUtf8(answer));
        QVERIFY(w.dialogs->shown.isEmpty());
        QVERIFY(w.ui().buildButton()->isEnabled());

        // As BuildWindow drives the panel.
        QTest::mouseClick(w.ui().buildButton(), Qt::LeftButton);
        // The check of the templates goes on after the click, so the kinds are looked up only once
        // it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().isCheckingTemplates(), 30000);
        const QList<QListWidgetItem *> kinds = w.ui().documentKindList()->findItems(kind, Qt::MatchExactly);
        QCOMPARE(kinds.size(), 1);
        w.ui().documentKindList()->setCurrentItem(kinds.constFirst());
        w.ui().templateList()->setCurrentRow(0);
        const QString path = output.filePath(QStringLiteral("Angebot.") + kind.toLower());
        // Queued before the click, so that the path is ready when the build asks where to save.
        w.dialogs->savePaths.enqueue(path);
        QTest::mouseClick(w.ui().buildDocumentButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.ui().isBuilding(), 30000);

        QByteArray built;
        // A DOCX is a zipped package, so its text has to be extracted; the TXT is read as it is.
        if (kind == QStringLiteral("DOCX")) {
            built = docxText(path);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            built = file.readAll();
        }
        const QString text = QString::fromUtf8(built);
        // All from the answers typed: 14.12.2026 falls on a Monday, and 8 hours at 95,50 make
        // 764,00, written with the decimal comma.
        for (const char *expected :
             {"beginnt am Montag, 14.12.2026;", "(ein Montag)", "beträgt 95,50 Euro", "also 764,00 Euro"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    // The language as the program picks it: the edition's `language` key, else the system's.
    void windowSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QStringList>("texts"); // Next, Save, the Support tooltip, the title
        QTest::addColumn<QString>("nextTooltip");
        QTest::addColumn<QStringList>("box"); // a confirmation's heading and buttons, sorted
        const QStringList german{"Weiter", "Speichern", "Die Support-Seite im Browser öffnen",
                                 "Letters - Neues Projekt"};
        const QStringList french{"Suivant", "Enregistrer",
                                 "Ouvrir la page d'assistance dans votre navigateur",
                                 "Letters - Nouveau projet"};
        const QStringList english{"Next", "Save", "Open the support page in your browser",
                                  "Letters - New Project"};
        QTest::newRow("German system")
            << ""
            << "de_DE" << german << "Nächste Frage (" << QStringList{"Bestätigung", "&Ja", "&Nein"};
        QTest::newRow("French system")
            << ""
            << "fr_FR" << french << "Question suivante (" << QStringList{"Confirmation", "&Non", "&Oui"};
        // The edition's key wins over the system's language, here and in the next row.
        QTest::newRow("French pinned on a German system")
            << "fr"
            << "de_DE" << french << "Question suivante (" << QStringList{"Confirmation", "&Non", "&Oui"};
        QTest::newRow("English pinned on a French system")
            << "en"
            << "fr_FR" << english << "Next question (" << QStringList{"Confirmation", "&No", "&Yes"};
    }

    void windowSpeaksTheLanguage()
    {
        QFETCH(QString, pinned);
        QFETCH(QString, system);
        QFETCH(QStringList, texts);
        QFETCH(QString, nextTooltip);
        QFETCH(QStringList, box);
        TestEdition edition;
        // This edition serves only to read the pinned language from. An empty value, as in the
        // first two rows, pins nothing and leaves the choice to the system's languages.
        edition.write(QStringLiteral("config.txt"), "app_name=Letters\nlanguage=" + pinned.toUtf8() + "\n");
        // As the program starts: the translations first, then the window.
        const WindowTranslations translations(
            translationsDirFor(QStringLiteral(PELKO_SAMPLE_BASE_DIR)),
            windowLanguages(pinnedLanguageOf(edition.baseDir()), QLocale(system).uiLanguages()));
        WizardWindow w("(A)\nq1=Question?\n", "app_name=Letters\nproject_extension=abc\n");
        QCOMPARE(QStringList({w.ui().nextButton()->text(), w.ui().saveProjectButton()->text(),
                              w.ui().supportButton()->toolTip(), shownTitle(*w.form)}),
                 texts);
        // Only the start is compared; the rows leave out what follows the bracket.
        QVERIFY2(w.ui().nextButton()->toolTip().startsWith(nextTooltip),
                 qPrintable(w.ui().nextButton()->toolTip()));

        QStringList shown;
        // Stands in for running the box modally, which would wait for a user. It captures `shown`
        // by reference, so it must not stay installed after this function.
        TMessageDialogEx::setModalRunner([&shown](QMessageBox &messageBox) {
            QStringList buttons;
            for (QAbstractButton *button : messageBox.buttons())
                buttons.append(button->text());
            // Sorted so that the comparison does not depend on the order in which the box lists
            // its buttons.
            buttons.sort();
            shown = QStringList{messageBox.text()} + buttons;
            // No is the confirmation's default.
            messageBox.defaultButton()->click();
        });
        // The real dialogs, as the window's scripted ones would not put up a message box to read.
        QtDialogs dialogs;
        const bool confirmed = dialogs.confirm(w.form.get(), QStringLiteral("?"));
        // Taken out before the checks below, because a failing one returns at once and would leave
        // the runner to later tests.
        TMessageDialogEx::setModalRunner(nullptr);
        QVERIFY(!confirmed);
        QCOMPARE(shown, box);
    }

    // In a mirrored window the questions run from right to left, and so do the arrows: Previous
    // points right, Next left.
    void arrowsPointTheWayTheQuestionsRun()
    {
        // Creates a fresh window on each call, so that it is built under the layout direction then
        // in force. The images are returned by value and outlive it.
        const auto arrows = [] {
            WizardWindow w("(S)\na=First?\nb=Second?\n");
            const auto image = [&w](const char *name) {
                return w.form->findChild<TImage *>(QLatin1String(name))->picture().pixmap(32, 32).toImage();
            };
            return std::pair(image("previousIcon"), image("nextIcon"));
        };
        const auto [leftToRightBack, leftToRightForward] = arrows();
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const auto [rightToLeftBack, rightToLeftForward] = arrows();
        // The direction belongs to the whole application, so it is set back before the checks,
        // which return early when they fail.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // Without this, two identical icons would pass the comparisons below even if nothing were
        // mirrored.
        QVERIFY(leftToRightBack != leftToRightForward);
        QCOMPARE(rightToLeftBack, leftToRightForward);
        QCOMPARE(rightToLeftForward, leftToRightBack);
    }

    // The mirrored layout is Qt's -reverse: the program hands it to the application, not reading
    // it as a row of short options (-r -e -v ...) that would print the version.
    void qtsOwnOptionsReachTheApplication()
    {
        // Starts from the system's environment so that the program keeps what it needs to run, and
        // adds the offscreen platform so that it needs no display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess pelko;
        pelko.setProcessEnvironment(environment);
        // The unknown option ends the program once the application has taken its own.
        pelko.start(QStringLiteral(PELKO_PROGRAM),
                    {QStringLiteral("-reverse"), QStringLiteral("--no-such-option")});
        QVERIFY(pelko.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(pelko.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(pelko.readAllStandardError());
        // A version printed by mistake would show up here; the complaint about the unknown option
        // is expected on standard error.
        QCOMPARE(out, QString());
        QVERIFY2(err.contains(QStringLiteral("Unknown option 'no-such-option'")), qPrintable(err));
        QCOMPARE(pelko.exitCode(), 1);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
PELKO_TEST(WindowLanguageTest)
#include "WindowLanguageTest.moc"
