#pragma once

#include "core/base/EditionFormat.h"
#include "core/base/EditionLocale.h"
#include "core/engine/OutputKind.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

class ProjectSession;
struct InvalidAnswer;

// What pelko-build's commands share in reading their arguments.

// A problem with the arguments: the command prints it with a pointer to --help and exits 2.
class UsageError
{
public:
    explicit UsageError(QString message)
        : m_message(std::move(message))
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The options a single build and a batch of builds share.
struct SharedBuildOptions {
    QCommandLineOption dataDir{QStringLiteral("data-dir"), QString(), QStringLiteral("DIR")};
    QCommandLineOption project{QStringLiteral("project"), QString(), QStringLiteral("FILE")};
    QCommandLineOption templateFile{QStringLiteral("template"), QString(), QStringLiteral("TEMPLATE")};
    QCommandLineOption output{QStringLiteral("output"), QString(), QStringLiteral("FILE")};
    QCommandLineOption seed{QStringLiteral("seed"), QString(), QStringLiteral("N")};
    QCommandLineOption allowIncomplete{QStringLiteral("allow-incomplete")};
    QCommandLineOption strict{QStringLiteral("strict")};

    QList<QCommandLineOption> all() const
    {
        return {dataDir, project, templateFile, output, seed, allowIncomplete, strict};
    }
};

QString withFinalSeparator(QString folder);

// An existing file at the given path wins; otherwise a bare file name is looked up in the
// data folder's Templates.
QString resolveTemplate(const QString &given, const QString &dataDir);

// The data folder given with `option`, or the one beside the program; with a final separator.
// Throws UsageError when a given folder does not exist.
QString chosenDataDir(const QCommandLineParser &parser, const QCommandLineOption &option,
                      const QString &programDir);

// The locale of the edition in `dataDir` (its config.txt's `locale`; the default without one).
// Throws UsageError when config.txt cannot be read or names a locale that is not known.
EditionLocale chosenLocale(const QString &dataDir);

// The format of the edition in `dataDir` (its config.txt's `edition_format`; the first format
// without one). Throws UsageError when config.txt cannot be read or names an unknown format.
EditionFormat chosenFormat(const QString &dataDir);

// The template named by --template (a path, or a file of DIR/Templates) and the kind its
// extension calls for. Throws UsageError when it is missing or of no kind.
struct ChosenTemplate {
    QString path;
    OutputKind kind = okTXT;
};
ChosenTemplate chosenTemplate(const QCommandLineParser &parser, const QCommandLineOption &option,
                              const QString &dataDir);

// The seed given with `option`, or one from the clock. Throws UsageError for a bad number.
quint32 chosenSeed(const QCommandLineParser &parser, const QCommandLineOption &option);

// Throws UsageError when one of the options is given more than once.
void refuseRepeated(const QCommandLineParser &parser,
                    std::initializer_list<const QCommandLineOption *> options);

// Loads the project file `path` into `session` (none for an empty path), warning on `err` about
// the lines where UTF-16 that was no text was read as U+FFFD. Throws UsageError when it cannot be
// read.
void loadProjectFile(ProjectSession &session, const QString &path, QTextStream &err);

// "pelko-build: " and the problem, then a pointer to --help.
void printUsageError(const UsageError &error, QTextStream &err);

// The answers of a project that their questions would refuse, as a warning that names each
// variable, its answer (the first line, shortened) and the question's message; nothing for none.
void warnOfRefusedAnswers(const QList<InvalidAnswer> &refused, QTextStream &err);
