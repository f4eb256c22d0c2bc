// Files from outside the window (the system's file-open request, the command line, a second
// start of the program, files dropped on the window) and the web links.
#include "core/base/TextUtil.h"
#include "core/edition/Configuration.h"
#include "gui/window/Dialogs.h"
#include "gui/window/EventHook.h"
#include "gui/window/MainForm.h"
#include "gui/window/WindowShortcuts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileOpenEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

QStringList LocalFilesOf(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

// The system's request to open a file reaches the application object, which outlives the
// window; the filter is the window's own and goes with it.
class FileOpenRequests : public QObject
{
public:
    FileOpenRequests(QObject *window, std::function<void(const QString &)> open)
        : QObject(window)
        , m_open(std::move(open))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != qApp || event->type() != QEvent::FileOpen)
            return false;
        const QString file = static_cast<QFileOpenEvent *>(event)->file();
        if (file.isEmpty())
            return false;
        m_open(file);
        return true;
    }

private:
    std::function<void(const QString &)> m_open;
};

} // namespace

void TPelkoMainForm::ConnectOutsideWorld()
{
    setAcceptDrops(true);
    // Controls that take drops of their own (the answer box takes text) would keep a dragged
    // file from the window: the window takes every drag that carries files first.
    for (QWidget *child : findChildren<QWidget *>())
        if (child->acceptDrops())
            OnEvent(child, {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop},
                    [this](QEvent *event) { return HandleFileDrag(event); });

    m_filesFromOutsideRetry = new QTimer(this);
    m_filesFromOutsideRetry->setSingleShot(true);
    m_filesFromOutsideRetry->setInterval(200);
    connect(m_filesFromOutsideRetry, &QTimer::timeout, this, &TPelkoMainForm::OpenPendingFilesFromOutside);

    connect(bbSupport, &QAbstractButton::clicked, this, &TPelkoMainForm::bbSupportClick);
    connect(bbFAQ, &QAbstractButton::clicked, this, &TPelkoMainForm::bbFAQClick);
    connect(bbTutorials, &QAbstractButton::clicked, this, &TPelkoMainForm::bbTutorialsClick);
    ConnectButtonShortcut(this, bbTutorials, QKeySequence::keyBindings(QKeySequence::HelpContents),
                          QStringLiteral("Open the tutorials in your browser"));
    connect(lbCaption, &QLabel::linkActivated, this, &TPelkoMainForm::lbCaptionAnchorClick);
    connect(lbQuestion, &QLabel::linkActivated, this, &TPelkoMainForm::lbQuestionAnchorClick);
    // A click on a link leaves the focus in the answer box, where the user types; Tab still
    // reaches the links (ShowPageText).
}

void TPelkoMainForm::InstallApplicationDelegate()
{
    new FileOpenRequests(this, [this](const QString &file) { OpenFileFromOutside(file); });
}

void TPelkoMainForm::OpenFileFromOutside(const QString &FileName)
{
    m_filesFromOutside.append(FileName);
    OpenPendingFilesFromOutside();
}

void TPelkoMainForm::OpenPendingFilesFromOutside()
{
    // Files that arrive while one is being loaded (its question on screen) join the queue.
    if (m_openingFilesFromOutside)
        return;
    // A dialog on screen is answered first: its caller goes on with the answers it showed.
    if (QApplication::activeModalWidget()) {
        m_filesFromOutsideRetry->start();
        return;
    }
    m_openingFilesFromOutside = true;
    while (!m_filesFromOutside.isEmpty())
        LoadProjectWithPrompt(m_filesFromOutside.takeFirst());
    m_openingFilesFromOutside = false;
}

bool TPelkoMainForm::HandleFileDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        FHandleDragDirectly = !LocalFilesOf(enter->mimeData()).isEmpty();
        if (!FHandleDragDirectly)
            return false;
        enter->setDropAction(Qt::CopyAction);
        enter->accept();
        return true;
    }
    case QEvent::DragMove: {
        if (!FHandleDragDirectly)
            return false;
        auto *move = static_cast<QDragMoveEvent *>(event);
        move->setDropAction(Qt::CopyAction);
        move->accept();
        return true;
    }
    case QEvent::Drop: {
        if (!FHandleDragDirectly)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_filesFromOutside += LocalFilesOf(drop->mimeData());
        // The drop ends before any question is asked, so the program the files came from is
        // not kept waiting.
        QMetaObject::invokeMethod(this, &TPelkoMainForm::OpenPendingFilesFromOutside, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

void TPelkoMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!HandleFileDrag(event))
        QWidget::dragEnterEvent(event);
}

void TPelkoMainForm::dragMoveEvent(QDragMoveEvent *event)
{
    if (!HandleFileDrag(event))
        QWidget::dragMoveEvent(event);
}

void TPelkoMainForm::dropEvent(QDropEvent *event)
{
    if (!HandleFileDrag(event))
        QWidget::dropEvent(event);
}

void TPelkoMainForm::OpenURL(const QString &URL)
{
    dialogs().openWithSystem(URL);
}

void TPelkoMainForm::OpenConfiguredURL(const QString &key)
{
    const QString url = ConfigValue(key);
    if (!TrimControl(url).isEmpty())
        OpenURL(url);
}

void TPelkoMainForm::bbSupportClick()
{
    OpenConfiguredURL(ConfigKey::Image3Url);
}

void TPelkoMainForm::bbFAQClick()
{
    OpenConfiguredURL(ConfigKey::Image2Url);
}

void TPelkoMainForm::bbTutorialsClick()
{
    OpenConfiguredURL(ConfigKey::Image1Url);
}

void TPelkoMainForm::lbCaptionAnchorClick(const QString &URL)
{
    OpenURL(URL);
    moAnswer->setFocus(Qt::OtherFocusReason);
}

void TPelkoMainForm::lbQuestionAnchorClick(const QString &URL)
{
    OpenURL(URL);
    moAnswer->setFocus(Qt::OtherFocusReason);
}
