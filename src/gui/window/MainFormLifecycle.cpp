// Start-up sequence, caption, closing and destruction of the main window.
#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"
#include "core/edition/Configuration.h"
#include "core/session/ProjectSession.h"
#include "gui/controls/AniCallout.h"
#include "gui/window/Dialogs.h"
#include "gui/window/MainForm.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>

// The accent of the window's style book: its selections, focus marks and links.
const QColor TPelkoMainForm::LinkColour(0x2F, 0x80, 0xED);

void TPelkoMainForm::FormCreate()
{
    // 1. and 5.: files handed over by the system are opened like a dropped project.
    InstallApplicationDelegate();
    // 2. The session starts without a question, so without an answer rule.
    // 3. The template list keeps its scroll bar in view; the build panel starts hidden.
    lbTemplateFiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    crBuild->PopOut(false);
    // 4.
    // The session starts without a saved document.
    NonUserChanges = false;
    rectMissingAnswer->hide();
    // 6.
    ApplyStyleBook();
    // 7.
    LoadConfig();
    // 8.
    SetProjectFileFilter();
    // 9.
    SetProjectNameInCaption(QString());
    // 10.
    bbBuild->setEnabled(false);
    // 11.
    LoadBanner();
    // 12.
    m_session->clear();
    // 13.
    CleanupContext();
    // 14.
    LoadTemplateFiles();
    // 15.
    if (ParseVariableFile(AppDocDir + QStringLiteral("vars.txt")))
        LoadCurrentQuestion();
    // 16.
    LoadDefaultProject();
}

// The style book is a resource of the window's static library, which the linker would leave out
// of the program unless something asks for it.
static void EnsureStyleBookLoaded()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(style);
        return true;
    }();
    Q_UNUSED(loaded);
}

void TPelkoMainForm::ApplyStyleBook()
{
    EnsureStyleBookLoaded();
    QFile styleBook(QStringLiteral(":/window/StyleBook_OSX.qss"));
    if (styleBook.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(styleBook.readAll()));
    // Links in the section name and the question take the window's accent, not the style's
    // blue. A label's HTML takes its link colour from the application's palette when its text is
    // set, whatever the label's own palette says.
    QPalette linkColours = QGuiApplication::palette();
    linkColours.setColor(QPalette::Link, LinkColour);
    linkColours.setColor(QPalette::LinkVisited, LinkColour);
    QGuiApplication::setPalette(linkColours);
    setWindowIcon(QIcon(QStringLiteral(":/window/pelko.svg")));
}

void TPelkoMainForm::LoadConfig()
{
    AppConfig.emplace();
    AppDocDir = AppDocDirFor(m_baseDir);
    try {
        AppConfig = ReadConfigFile(AppDocDir);
    } catch (const PelkoError &) {
        dialogs().showError(
            this, QStringLiteral("Could not find configuration file. Please reinstall the program."));
        m_terminationRequested = true;
    }
}

QString TPelkoMainForm::ConfigValue(const QString &key) const
{
    return AppConfig ? AppConfig->value(key) : QString();
}

void TPelkoMainForm::SetProjectFileFilter()
{
    const QString defaultExt = u'.' + ConfigValue(ConfigKey::ProjectExtension);
    const QString filter = QStringLiteral("Project Files (*%1)|*%1").arg(defaultExt);
    for (TFileDialog *dialog : {&ProjectOpenDialog, &ProjectSaveDialog}) {
        dialog->DefaultExt = defaultExt;
        dialog->Filter = filter;
    }
    PresentationSaveDialog.Title = QStringLiteral("Save the presentation");
}

void TPelkoMainForm::SetProjectNameInCaption(const QString &Name)
{
    const QString shown = TrimControl(Name).isEmpty() ? QStringLiteral("New Project") : Name;
    setWindowTitle(ConfigValue(ConfigKey::AppName) + QStringLiteral(" - ") + shown);
}

void TPelkoMainForm::LoadBanner()
{
    // A missing banner leaves the frame empty; the window works without it.
    const QPixmap banner(AppDocDir + QStringLiteral("Images/top_banner.png"));
    TopImage->setPixmap(banner);
}

void TPelkoMainForm::FormCloseQuery(bool &CanClose)
{
    if (m_session->hasUnsavedChanges())
        CanClose = dialogs().confirm(
            this, QStringLiteral("You have unsaved changes. Do you want to close the application?"));
    else
        CanClose = true;
}

void TPelkoMainForm::FormDestroy()
{
    // A build still under way is waited for: it fills with what the window owns.
    AbandonBuild();
    ClearTemplateFileTypes();
    AppConfig.reset();
}
