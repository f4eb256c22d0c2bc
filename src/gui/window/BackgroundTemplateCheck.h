#pragma once

#include "core/checker/TemplateFinding.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

// What the template check found for the build panel.
struct TemplateCheckResults {
    // Per template, by the path it was checked under; templates without findings are absent.
    QHash<QString, QList<TemplateFinding>> byTemplate;
    // What stops every build of the edition, whichever template (answer lists that cannot be read).
    QList<TemplateFinding> edition;
};

// Checks the build panel's templates on a thread of its own, so that the panel opens at once and
// a build never waits for a check: an office template is unpacked to be read. The results reach
// `finished` on the user-interface thread. Starting again drops a check still under way (its
// results never arrive); destroying the object stops the check after the template at hand.
class BackgroundTemplateCheck : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundTemplateCheck(QObject *parent = nullptr);
    ~BackgroundTemplateCheck() override;

    // Reads the edition in `appDocDir` (its questions and answer lists) and checks each of
    // `templatePaths`. An edition whose variables file cannot be read gives no results.
    void start(const QString &appDocDir, const QStringList &templatePaths);
    bool isRunning() const { return m_running; }

signals:
    void finished(const TemplateCheckResults &results);

private:
    void stop();

    // One thread for checks alone, apart from the pool the builds run on.
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    bool m_running = false;
};
