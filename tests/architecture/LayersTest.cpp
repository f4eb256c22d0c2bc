// The layers of src/: each folder includes only what stands below it, no file includes what is
// built on it, no pelko-build command includes another's header, the core and the command line use
// no widget, and neither pelko-build nor the core links Qt's widget or GUI libraries.
#include "common/TestRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What each folder of src/ may include besides itself. A folder not listed here is refused, so
// a new subsystem gets its row (and its place in docs/architecture.md) when it is made.
const QHash<QString, QStringList> &allowedIncludes()
{
    static const QStringList core{"core/base",     "core/edition", "core/wizard",
                                  "core/session",  "core/engine",  "core/logic",
                                  "core/builders", "core/checker", "core/batch"};
    static const QHash<QString, QStringList> table{
        {"core/base", {}},
        {"core/edition", {"core/base"}},
        {"core/wizard", {"core/base"}},
        {"core/session", {"core/base", "core/edition", "core/wizard"}},
        {"core/engine", {"core/base"}},
        {"core/logic", {"core/base"}},
        {"core/builders", {"core/base", "core/edition", "core/engine", "core/logic"}},
        {"core/checker",
         {"core/base", "core/edition", "core/wizard", "core/engine", "core/logic", "core/builders"}},
        {"core/batch",
         {"core/base", "core/wizard", "core/engine", "core/logic", "core/builders", "core/checker"}},
        {"cli", core},
        {"gui/controls", {"core/base"}},
        {"gui/window", core + QStringList{"gui/controls"}},
        {"gui", core + QStringList{"gui/controls", "gui/window"}},
    };
    return table;
}

// The folder a path below src/ belongs to: "core/engine" for core/engine/TemplateEngine.h.
QString layerOf(const QString &relativePath)
{
    const QStringList parts = relativePath.split(u'/');
    if (parts.size() >= 3 && (parts[0] == u"core" || parts[0] == u"gui"))
        return parts[0] + u'/' + parts[1];
    return parts.size() >= 2 ? parts[0] : QString();
}

bool isCoreOrCommandLine(const QString &layer)
{
    return layer.startsWith(u"core/") || layer == u"cli";
}

// A Qt header that only a widget program has: it lies in the QtGui or QtWidgets headers.
bool isGuiHeader(const QString &header, const QStringList &guiHeaderDirs)
{
    if (header.startsWith(u"QtGui/") || header.startsWith(u"QtWidgets/") || header == u"QtGui" ||
        header == u"QtWidgets")
        return true;
    for (const QString &dir : guiHeaderDirs)
        if (QFile::exists(dir + u'/' + header))
            return true;
    return false;
}

// Every include in the tree below `srcRoot` that breaks the layers, as "file: include".
QStringList layerViolations(const QString &srcRoot, const QStringList &guiHeaderDirs)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    QStringList violations;
    QDirIterator files(srcRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(srcRoot).relativeFilePath(path);
        const QString layer = layerOf(relative);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            violations.append(relative + QStringLiteral(": cannot be read"));
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        if (!allowedIncludes().contains(layer)) {
            violations.append(relative + QStringLiteral(": folder has no row in the layer table"));
            continue;
        }
        const QStringList allowed = allowedIncludes().value(layer) + QStringList{layer};
        QRegularExpressionMatchIterator it = include.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const QString header = match.captured(2);
            if (match.captured(1) == u"\"") {
                const QString target = layerOf(header);
                if (!target.isEmpty() && !allowed.contains(target))
                    violations.append(relative + QStringLiteral(": ") + header);
            } else if (isCoreOrCommandLine(layer) && isGuiHeader(header, guiHeaderDirs)) {
                violations.append(relative + QStringLiteral(": <") + header + u'>');
            }
        }
    }
    violations.sort();
    return violations;
}

// The quoted includes of every source file below `srcRoot`, by path relative to it.
QHash<QString, QStringList> quotedIncludes(const QString &srcRoot)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QHash<QString, QStringList> includes;
    QDirIterator files(srcRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue; // layerViolations reports it
        QStringList &found = includes[QDir(srcRoot).relativeFilePath(path)];
        QRegularExpressionMatchIterator it = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (it.hasNext())
            found.append(it.next().captured(1));
    }
    return includes;
}

// Whether `target` is `from` or is reached from it through the includes.
bool reaches(const QHash<QString, QStringList> &includes, const QString &from, const QString &target)
{
    QSet<QString> seen{from};
    QStringList next{from};
    while (!next.isEmpty()) {
        const QString header = next.takeLast();
        if (header == target)
            return true;
        for (const QString &included : includes.value(header))
            if (!seen.contains(included)) {
                seen.insert(included);
                next.append(included);
            }
    }
    return false;
}

// Includes that point back up, as "file: include": a header that includes, directly or through
// others, the file's own header (X.h for X.cpp and for X.h itself). A base that knows what is
// built on it cannot be read, or moved, apart from it.
//
// And includes of a pelko-build command's header (cli/<Name>Command.h) from anywhere but its own
// source and cli/PelkoBuild.cpp, which picks the command: what commands share has a header of its
// own.
QStringList includeRuleViolations(const QString &srcRoot)
{
    static const QRegularExpression commandHeader(QStringLiteral(R"(^cli/(\w+Command)\.h$)"));
    const QHash<QString, QStringList> includes = quotedIncludes(srcRoot);
    QStringList violations;
    for (auto file = includes.cbegin(); file != includes.cend(); ++file) {
        const QString &path = file.key();
        const QString own = path.endsWith(u".cpp") ? path.chopped(4) + QStringLiteral(".h") : path;
        for (const QString &included : file.value()) {
            if (included != own && includes.contains(own) && reaches(includes, included, own))
                violations.append(path + QStringLiteral(": ") + included + QStringLiteral(" leads back to ") +
                                  own);
            const QRegularExpressionMatch command = commandHeader.match(included);
            if (command.hasMatch() && path != QStringLiteral("cli/%1.cpp").arg(command.captured(1)) &&
                path != u"cli/PelkoBuild.cpp")
                violations.append(path + QStringLiteral(": ") + included +
                                  QStringLiteral(" is another command's"));
        }
    }
    violations.sort();
    return violations;
}

// Every include that couples the window's widgets: a file that includes an implementation
// (a .cpp), and a widget of gui/window (a class there on QWidget or on one of its kin) that
// includes another widget's header. Only the main window, which arranges them, knows them all.
QStringList widgetCouplings(const QString &srcRoot)
{
    // A plain string literal: moc reads this file too and does not know raw strings.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression widgetClass(
        QStringLiteral(
            R"(^class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:QWidget|QMainWindow|QFrame|TAniCallout)\b)"),
        QRegularExpression::MultilineOption);
    const QString windowFolder = srcRoot + QStringLiteral("/gui/window");
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QSet<QString> widgets;
    for (const QFileInfo &header : QDir(windowFolder).entryInfoList({"*.h"}, QDir::Files)) {
        const QRegularExpressionMatch match = widgetClass.match(read(header.filePath()));
        if (match.hasMatch() && match.captured(1) == header.baseName() && header.baseName() != u"MainWindow")
            widgets.insert(header.baseName());
    }
    QStringList couplings;
    QDirIterator files(srcRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(srcRoot).relativeFilePath(path);
        const QString own = QFileInfo(path).baseName();
        const bool isWidget = relative.startsWith(u"gui/window/") && widgets.contains(own);
        QRegularExpressionMatchIterator it = include.globalMatch(read(path));
        while (it.hasNext()) {
            const QString header = it.next().captured(1);
            const QFileInfo included(header);
            const bool implementation = header.endsWith(u".cpp");
            const bool otherWidget = header.startsWith(u"gui/window/") &&
                                     widgets.contains(included.baseName()) && included.baseName() != own;
            if (implementation || (isWidget && otherWidget))
                couplings.append(relative + QStringLiteral(": ") + header);
        }
    }
    couplings.sort();
    return couplings;
}

QStringList guiHeaderDirs()
{
    return QString::fromUtf8(PELKO_GUI_HEADER_DIRS).split(u'|', Qt::SkipEmptyParts);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The shared libraries a program loads, as ldd lists them.
QString linkedLibraries(const QString &program)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    if (!ldd.waitForFinished(30000) || ldd.exitCode() != 0)
        return QStringLiteral("ldd failed on ") + program;
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}

} // namespace

class LayersTest : public QObject
{
    Q_OBJECT

private slots:
    void sourceTreeFollowsTheLayers()
    {
        QVERIFY2(!guiHeaderDirs().isEmpty(), "the widget header folders are unknown");
        const QStringList violations =
            layerViolations(QStringLiteral(PELKO_SOURCE_DIR "/src"), guiHeaderDirs());
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
    }

    // The check itself, on a small tree that breaks each rule once and keeps each once.
    void upwardAndWidgetIncludesAreFound()
    {
        QTemporaryDir root;
        const QString src = root.path();
        writeFile(src + "/core/base/Text.h", "#include <QString>\n");
        writeFile(src + "/core/engine/Engine.cpp", "#include \"core/base/Text.h\"\n"
                                                   "#include \"core/session/ProjectSession.h\"\n"
                                                   "#  include \"gui/window/MainWindow.h\"\n"
                                                   "#include <QWidget>\n#include <QtGui/QColor>\n");
        writeFile(src + "/cli/main.cpp", "#include \"core/engine/Engine.h\"\n#include <QPixmap>\n");
        writeFile(src + "/gui/controls/Button.cpp",
                  "#include \"gui/window/MainWindow.h\"\n#include <QWidget>\n");
        writeFile(src + "/gui/window/MainForm.cpp", "#include \"core/engine/Engine.h\"\n"
                                                    "#include \"gui/controls/Button.h\"\n");
        writeFile(src + "/plugins/x/Thing.cpp", "\n");

        QCOMPARE(layerViolations(src, guiHeaderDirs()),
                 (QStringList{
                     "cli/main.cpp: <QPixmap>",
                     "core/engine/Engine.cpp: <QWidget>",
                     "core/engine/Engine.cpp: <QtGui/QColor>",
                     "core/engine/Engine.cpp: core/session/ProjectSession.h",
                     "core/engine/Engine.cpp: gui/window/MainWindow.h",
                     "gui/controls/Button.cpp: gui/window/MainWindow.h",
                     "plugins/x/Thing.cpp: folder has no row in the layer table",
                 }));
    }

    void noIncludePointsBackUpOrAcrossCommands()
    {
        const QStringList violations = includeRuleViolations(QStringLiteral(PELKO_SOURCE_DIR "/src"));
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
    }

    // The check itself, on a small tree that breaks each rule and keeps each.
    void backUpAndCrossCommandIncludesAreFound()
    {
        QTemporaryDir root;
        const QString src = root.path();
        // A base whose source includes what is built on it; a pair of headers that include
        // each other; a header included twice on the way, and a build on the base, both fine.
        writeFile(src + "/core/builders/Document.h", "#include \"core/base/Text.h\"\n");
        writeFile(src + "/core/builders/Document.cpp", "#include \"core/builders/Document.h\"\n"
                                                       "#include \"core/builders/Factory.h\"\n");
        writeFile(src + "/core/builders/Factory.h", "#include \"core/builders/TextBuild.h\"\n");
        writeFile(src + "/core/builders/TextBuild.h", "#include \"core/builders/Document.h\"\n"
                                                      "#include \"core/base/Text.h\"\n");
        writeFile(src + "/core/builders/TextBuild.cpp", "#include \"core/builders/TextBuild.h\"\n"
                                                        "#include \"core/base/Text.h\"\n");
        writeFile(src + "/core/base/Text.h", "#include <QString>\n");
        writeFile(src + "/core/base/A.h", "#include \"core/base/B.h\"\n");
        writeFile(src + "/core/base/B.h", "#include \"core/base/A.h\"\n");
        // Commands: one includes another's header; the dispatcher and the exit codes are fine.
        writeFile(src + "/cli/CheckCommand.h", "\n");
        writeFile(src + "/cli/CheckCommand.cpp", "#include \"cli/CheckCommand.h\"\n"
                                                 "#include \"cli/BuildCommand.h\"\n"
                                                 "#include \"cli/BuildExitCode.h\"\n");
        writeFile(src + "/cli/BuildCommand.h", "\n");
        writeFile(src + "/cli/BuildCommand.cpp", "#include \"cli/BuildCommand.h\"\n");
        writeFile(src + "/cli/Report.cpp", "#include \"cli/CheckCommand.h\"\n");
        writeFile(src + "/cli/PelkoBuild.cpp", "#include \"cli/BuildCommand.h\"\n"
                                               "#include \"cli/CheckCommand.h\"\n");

        QCOMPARE(
            includeRuleViolations(src),
            (QStringList{
                "cli/CheckCommand.cpp: cli/BuildCommand.h is another command's",
                "cli/Report.cpp: cli/CheckCommand.h is another command's",
                "core/base/A.h: core/base/B.h leads back to core/base/A.h",
                "core/base/B.h: core/base/A.h leads back to core/base/B.h",
                "core/builders/Document.cpp: core/builders/Factory.h leads back to core/builders/Document.h",
            }));
    }

    void windowWidgetsKeepToThemselves()
    {
        const QStringList couplings = widgetCouplings(QStringLiteral(PELKO_SOURCE_DIR "/src"));
        QVERIFY2(couplings.isEmpty(), qPrintable(couplings.join(u'\n')));
    }

    // The check itself: two widgets, a main window that may know both, and a plain helper.
    void widgetCouplingsAreFound()
    {
        QTemporaryDir root;
        const QString src = root.path();
        writeFile(src + "/gui/window/Panel.h", "class Panel : public QWidget\n{\n};\n");
        writeFile(src + "/gui/window/Bar.h", "class Bar : public TAniCallout\n{\n};\n");
        writeFile(src + "/gui/window/MainWindow.h", "class MainWindow : public QMainWindow\n{\n};\n");
        writeFile(src + "/gui/window/Helper.h", "class Helper\n{\n};\n");
        writeFile(src + "/gui/window/Panel.cpp", "#include \"gui/window/Panel.h\"\n"
                                                 "#include \"gui/window/Bar.h\"\n"
                                                 "#include \"gui/window/Helper.h\"\n");
        writeFile(src + "/gui/window/Bar.cpp",
                  "#include \"gui/window/Bar.h\"\n#include \"gui/window/Panel.cpp\"\n");
        writeFile(src + "/gui/window/MainWindow.cpp", "#include \"gui/window/Panel.h\"\n"
                                                      "#include \"gui/window/Bar.h\"\n");
        QCOMPARE(widgetCouplings(src), (QStringList{
                                           "gui/window/Bar.cpp: gui/window/Panel.cpp",
                                           "gui/window/Panel.cpp: gui/window/Bar.h",
                                       }));
    }

    void coreAndCommandLineLinkNoWidgets_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("pelko-build") << QStringLiteral(PELKO_BUILD_PROGRAM);
        QTest::newRow("a program on pelkocore alone") << QStringLiteral(PELKO_CORE_TEST_PROGRAM);
    }

    void coreAndCommandLineLinkNoWidgets()
    {
        QFETCH(QString, program);
        const QString libraries = linkedLibraries(program);
        QVERIFY2(libraries.contains(QStringLiteral("libQt6Core")), qPrintable(libraries));
        QVERIFY2(!libraries.contains(QStringLiteral("libQt6Widgets")), qPrintable(libraries));
        QVERIFY2(!libraries.contains(QStringLiteral("libQt6Gui")), qPrintable(libraries));
    }
};

PELKO_TEST(LayersTest)
#include "LayersTest.moc"
