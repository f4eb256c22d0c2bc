#include "gui/window/BackgroundTemplateCheck.h"

#include "core/base/PelkoError.h"
#include "core/checker/TemplateChecker.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

TemplateCheckResults checkTemplates(const QString &appDocDir, const QStringList &templatePaths,
                                    const std::atomic<bool> &cancelled)
{
    TemplateCheckResults results;
    try {
        const TemplateChecker checker(appDocDir);
        results.edition = checker.editionFindings();
        for (const QString &path : templatePaths) {
            if (cancelled)
                break;
            QList<TemplateFinding> findings = checker.check(path);
            if (!findings.isEmpty())
                results.byTemplate.insert(path, std::move(findings));
        }
    } catch (const PelkoError &) {
        // The window has said what is wrong with the variables file; a template has no fault of
        // its own to add to that.
        return {};
    }
    return results;
}

} // namespace

BackgroundTemplateCheck::BackgroundTemplateCheck(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

BackgroundTemplateCheck::~BackgroundTemplateCheck()
{
    stop();
    // The check reads nothing the window owns, but it must not outlive the pool it runs in.
    m_pool.waitForDone();
}

void BackgroundTemplateCheck::start(const QString &appDocDir, const QStringList &templatePaths)
{
    stop();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_cancelled = cancelled;
    m_running = true;
    // Behind a dropped check, which ends after the template at hand.
    const QFuture<TemplateCheckResults> check =
        QtConcurrent::run(&m_pool, [appDocDir, templatePaths, cancelled] {
            return checkTemplates(appDocDir, templatePaths, *cancelled);
        });
    auto *watcher = new QFutureWatcher<TemplateCheckResults>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, cancelled] {
        watcher->deleteLater();
        // A check that was dropped for a newer one keeps its results to itself.
        if (*cancelled)
            return;
        m_running = false;
        emit finished(watcher->result());
    });
    watcher->setFuture(check);
}

void BackgroundTemplateCheck::stop()
{
    if (m_cancelled)
        *m_cancelled = true;
    m_running = false;
}
