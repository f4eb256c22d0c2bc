// The manual pages stay in step with the programs' --help: each page's options are the
// program's, in its synopsis and in its list of options.
#include "common/TestRegistry.h"
#include "dist/RunProgram.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The long options a text names, "--name".
QSet<QString> longOptions(const QString &text)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    QSet<QString> names;
    for (const QRegularExpressionMatch &match : option.globalMatch(text))
        names.insert(match.captured());
    return names;
}

// The lines of one section of a page's source (".SH NAME" up to the next ".SH"), with the
// escaped minus signs as plain ones.
QStringList pageSection(const QString &source, const QString &name)
{
    QStringList lines;
    bool inside = false;
    for (const QString &line : source.split(u'\n')) {
        if (line.startsWith(QStringLiteral(".SH "))) {
            inside = line.mid(4).remove(u'"') == name;
            continue;
        }
        if (inside)
            lines << QString(line).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    }
    return lines;
}

// The tags of a section's ".TP" paragraphs: the line after each ".TP".
QString taggedLines(const QStringList &lines)
{
    QStringList tags;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == QStringLiteral(".TP"))
            tags << lines[i + 1];
    return tags.join(u'\n');
}

QString pageSource(const QString &page)
{
    return readText(QStringLiteral(PELKO_BUILD_DIR "/dist/man/") + page + QStringLiteral(".in"));
}

QString helpOf(const QString &program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QString help;
    if (run(program, {QStringLiteral("--help")}, environment, &help) != 0)
        return QString();
    return help;
}

} // namespace

class ManualPageTest : public QObject
{
    Q_OBJECT

private slots:
    void optionsAreTheProgramsOwn_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("page");
        QTest::newRow("pelko-build") << QStringLiteral(PELKO_BUILD_PROGRAM)
                                     << QStringLiteral("pelko-build.1");
        QTest::newRow("pelko") << QStringLiteral(PELKO_PROGRAM) << QStringLiteral("pelko.1");
    }

    void optionsAreTheProgramsOwn()
    {
        QFETCH(QString, program);
        QFETCH(QString, page);
        const QString help = helpOf(program);
        const QString source = pageSource(page);
        QVERIFY(!help.isEmpty());
        QVERIFY(!source.isEmpty());

        const QSet<QString> helpOptions = longOptions(help);
        QVERIFY(helpOptions.contains(QStringLiteral("--help")));
        QVERIFY(helpOptions.contains(QStringLiteral("--version")));
        // Every option --help names has its paragraph in OPTIONS, and every paragraph there is
        // an option of the program.
        QCOMPARE(longOptions(taggedLines(pageSection(source, QStringLiteral("OPTIONS")))), helpOptions);
    }

    void synopsisIsTheUsage()
    {
        const QString help = helpOf(QStringLiteral(PELKO_BUILD_PROGRAM));
        const qsizetype usageEnd = help.indexOf(QStringLiteral("\n\n"));
        QVERIFY(help.startsWith(QStringLiteral("Usage:")) && usageEnd > 0);
        const QSet<QString> usage = longOptions(help.left(usageEnd));
        const QString synopsis =
            pageSection(pageSource(QStringLiteral("pelko-build.1")), QStringLiteral("SYNOPSIS")).join(u'\n');
        QCOMPARE(longOptions(synopsis), usage);

        // As many forms, one a line.
        const auto countForms = [](const QString &text, const QString &start) {
            return text.split(u'\n')
                .filter(QRegularExpression(u'^' + QRegularExpression::escape(start)))
                .size();
        };
        QCOMPARE(countForms(synopsis, QStringLiteral(".B pelko-build")),
                 countForms(help.left(usageEnd), QStringLiteral("  pelko-build")));
    }
};

PELKO_TEST(ManualPageTest)
#include "ManualPageTest.moc"
