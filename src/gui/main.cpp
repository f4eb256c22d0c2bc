#include "core/base/InterruptCleanup.h"
#include "core/edition/BaseFolder.h"
#include "core/edition/Configuration.h"
#include "gui/window/CommandLine.h"
#include "gui/window/InstanceChannel.h"
#include "gui/window/MainWindow.h"
#include "gui/window/QtDialogs.h"
#include "gui/window/WindowTranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>

int main(int argc, char *argv[])
{
    installInterruptCleanup();
    QApplication::setApplicationName(QStringLiteral("Pelko"));
    QApplication::setApplicationVersion(QStringLiteral(PELKO_VERSION));
    // Ties the window to the installed desktop entry, whose icon the desktop then shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("pelko"));

    QCommandLineParser parser;
    // Qt's own options are single-dash words (-reverse, -style): read as a row of short options,
    // -reverse would hold -v and print the version.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("A question wizard that writes documents."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project files to open."),
                                 QStringLiteral("[project...]"));
    // Before the application that needs a display.
    answerHelpOrVersion(parser, argc, argv);
    QApplication app(argc, argv);
    parser.process(app);
    const QStringList projects = projectPathsOfArguments(parser.positionalArguments(), QDir::currentPath());

    // In an application bundle the base folder is the bundle; elsewhere the executable's folder.
    const QString baseDir = baseDirOfExecutableDir(QApplication::applicationDirPath());
    // The window speaks the edition's language (config.txt's `language`), or else the system's.
    const WindowTranslations translations(
        translationsDirFor(baseDir),
        windowLanguages(pinnedLanguageOf(baseDir), QLocale::system().uiLanguages()));

    // A window of this edition that runs already takes the projects and comes forward.
    InstanceChannel channel(InstanceChannel::socketPathFor(appDocDirFor(baseDir)));
    if (channel.handOverOrListen(projects) == InstanceChannel::Role::HandedOver)
        return 0;

    MainWindow window(baseDir, std::make_unique<QtDialogs>());
    if (window.terminationRequested())
        return 1;
    // The program's icon, which the window carries, for its every window and dialog.
    QApplication::setWindowIcon(window.windowIcon());
    QObject::connect(&channel, &InstanceChannel::pathsReceived, &window, [&window](const QStringList &paths) {
        if (window.isMinimized())
            window.showNormal();
        // A question on screen stays in front of the window it belongs to.
        QWidget *front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
        front->raise();
        front->activateWindow();
        for (const QString &path : paths)
            window.openFileFromOutside(path);
    });
    window.show();
    // Its keys work from the start, also where no window manager hands it the focus.
    window.activateWindow();
    // Once the window is on screen, so that a question or an error has the window behind it.
    QMetaObject::invokeMethod(
        &window,
        [&window, projects] {
            for (const QString &path : projects)
                window.openFileFromOutside(path);
        },
        Qt::QueuedConnection);
    return app.exec();
}
