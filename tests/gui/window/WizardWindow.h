#pragma once

#include "common/ScriptedDialogs.h"
#include "common/TestEdition.h"
#include "common/WindowProbe.h"
#include "core/session/ProjectSession.h"
#include "core/session/RecoveryStore.h"
#include "gui/controls/AniCallout.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTest>

#include <functional>

// A shown main window over a throw-away edition with the given variables file, driven the way
// a user drives it: typing into the answer box and clicking the navigation buttons.
struct WizardWindow {
    TestEdition edition;
    ScriptedDialogs *dialogs = nullptr;
    // The run's data folder, which each window's own stands in for while it lives.
    QByteArray runDataHome = qgetenv("XDG_DATA_HOME");
    std::unique_ptr<MainWindow> form;

    // `files` are further files of the data folder, by their path in it.
    explicit WizardWindow(const QByteArray &vars,
                          const QByteArray &config = "app_name=Letters\nproject_extension=abc\n",
                          const QHash<QString, QByteArray> &files = {})
        : WizardWindow(
              vars,
              [&files](const TestEdition &edition) {
                  for (auto file = files.cbegin(); file != files.cend(); ++file)
                      edition.write(file.key(), file.value());
              },
              config)
    {
    }

    // `prepare` adds what else the edition holds (templates, lists) before the window starts.
    WizardWindow(const QByteArray &vars, const std::function<void(const TestEdition &)> &prepare,
                 const QByteArray &config = "app_name=Letters\nproject_extension=abc\n")
    {
        // Each window keeps its answers to recover apart, so that none is offered to the next.
        qputenv("XDG_DATA_HOME", QFile::encodeName(edition.baseDir() + QStringLiteral("/userdata")));
        edition.write(QStringLiteral("config.txt"), config);
        if (!vars.isNull())
            edition.write(QStringLiteral("vars.txt"), vars);
        if (prepare)
            prepare(edition);
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        form = std::make_unique<MainWindow>(edition.baseDir(), std::move(scripted));
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
    }

    ~WizardWindow()
    {
        form.reset();
        qputenv("XDG_DATA_HOME", runDataHome);
    }
    WizardWindow(const WizardWindow &) = delete;
    WizardWindow &operator=(const WizardWindow &) = delete;

    // Where the window keeps answers to recover.
    QString recoveryFolder() const
    {
        return RecoveryStore::folderFor(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                        edition.dataDir());
    }

    WindowProbe ui() const { return WindowProbe(*form); }

    // Types text into the answer box; "\n" presses Return.
    void type(const QString &text) const
    {
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(WindowProbe(*form).answerBox(), Qt::Key_Return);
            QTest::keyClicks(WindowProbe(*form).answerBox(), lines.at(i));
        }
    }

    void clearAnswer() const
    {
        WindowProbe(*form).answerBox()->selectAll();
        QTest::keyClick(WindowProbe(*form).answerBox(), Qt::Key_Delete);
    }

    void answerAndNext(const QString &text) const
    {
        clearAnswer();
        type(text);
        next();
    }

    // Waits until no animation of the window runs; asks anew each time, as an animation may
    // delete itself when it stops.
    void waitForAnimations() const
    {
        const auto anyRunning = [this] {
            for (const QAbstractAnimation *animation : form->findChildren<QAbstractAnimation *>())
                if (animation->state() == QAbstractAnimation::Running)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!anyRunning(), 5000);
    }

    void next() const { QTest::mouseClick(WindowProbe(*form).nextButton(), Qt::LeftButton); }
    void previous() const { QTest::mouseClick(WindowProbe(*form).previousButton(), Qt::LeftButton); }
    // The shortcuts, pressed wherever the focus is.
    void nextByKeyboard() const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    }
    void previousByKeyboard() const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    }

    QString recorded(const QString &variable) const { return form->session().answers().value(variable); }
    QString shownAnswer() const { return WindowProbe(*form).answerBox()->toPlainText(); }
    QString shownQuestion() const { return WindowProbe(*form).questionLabel()->text(); }
    QString shownCaption() const { return WindowProbe(*form).sectionLabel()->text(); }
    // The number the user sees: position + 1.
    int shownNumber() const { return form->session().queuePosition() + 1; }
};

// Sections of 3, 2 and 4 plain questions named q1 to q9.
inline QByteArray threeTwoFourVars()
{
    return "(First)\nq1=Question 1\nq2=Question 2\nq3=Question 3\n"
           "(Second)\nq4=Question 4\nq5=Question 5\n"
           "(Third)\nq6=Question 6\nq7=Question 7\nq8=Question 8\nq9=Question 9\n";
}
