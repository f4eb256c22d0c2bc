#include "gui/window/BackgroundBuild.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

BackgroundBuild::BackgroundBuild(QObject *parent)
    : QObject(parent)
{
}

BackgroundBuild::~BackgroundBuild()
{
    if (!m_stepRunning)
        return;
    // The step uses the document, and the filler what its owner lent it: both must outlive it.
    // A conversion to PDF would keep the window waiting for as long as LibreOffice takes.
    m_pdfCancel.cancel();
    m_step.waitForFinished();
    QApplication::restoreOverrideCursor();
}

void BackgroundBuild::prepare(const QString &templatePath, OutputKind kind, TemplateFiller filler,
                              Continuation then, EditionFormat format)
{
    start([this, templatePath, kind, format,
           filler = std::move(filler)] { return m_flow.prepare(templatePath, kind, filler, format); },
          std::move(then));
}

void BackgroundBuild::saveTo(const QString &path, Continuation then)
{
    start([this, path] { return m_flow.saveTo(path, PdfConversion::DefaultTimeLimit, &m_pdfCancel); },
          std::move(then));
}

void BackgroundBuild::discard(Continuation then)
{
    start([this] { return m_flow.discard(); }, std::move(then));
}

void BackgroundBuild::start(std::function<Outcome()> step, Continuation then)
{
    m_stepRunning = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_step = QtConcurrent::run(std::move(step));
    // A watcher of its own for each step: the continuation may start the next step from inside
    // this one's notification.
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, then = std::move(then)] {
        watcher->deleteLater();
        m_stepRunning = false;
        QApplication::restoreOverrideCursor();
        then(watcher->result());
    });
    watcher->setFuture(m_step);
}
