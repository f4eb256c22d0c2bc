// The build panel: the template catalogue kept in the kind list, the template list, how both
// react to the user, and the template they choose for a build.
#include "core/builders/PreparedDocument.h"
#include "core/builders/TemplateCatalogue.h"
#include "gui/controls/AniCallout.h"
#include "gui/controls/KitIcons.h"
#include "gui/window/BackgroundTemplateCheck.h"
#include "gui/window/Dialogs.h"
#include "gui/window/EventHook.h"
#include "gui/window/MainForm.h"
#include "gui/window/WindowShortcuts.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalBlocker>

namespace {

// A kind item carries its kind's templates (QList<CatalogueTemplate>), empty when it has none;
// a line of the template list carries the file name of its template.
constexpr int KindTemplatesRole = Qt::UserRole;
constexpr int TemplateFileRole = Qt::UserRole;

QList<CatalogueTemplate> TemplatesOf(const QListWidgetItem *kind)
{
    return kind->data(KindTemplatesRole).value<QList<CatalogueTemplate>>();
}

} // namespace

void TPelkoMainForm::CreateBuildPanelControls()
{
    // The kinds from left to right; each caption is its kind's extension in upper case.
    for (const QString &caption :
         {QStringLiteral("TXT"), QStringLiteral("HTML"), QStringLiteral("DOCX"), QStringLiteral("PPTX")}) {
        auto *item = new QListWidgetItem(KitIcon(caption.toLower()), caption, lbFileTypes);
        item->setSizeHint(QSize(55, 67));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }
    lbFileTypes->setViewMode(QListView::IconMode);
    lbFileTypes->setMovement(QListView::Static);
    lbFileTypes->setWrapping(false);
    lbFileTypes->setIconSize(QSize(32, 32));
    lbFileTypes->setSpacing(0);
    lbFileTypes->setFrameShape(QFrame::NoFrame);
    lbFileTypes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbFileTypes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbFileTypes->setSelectionMode(QAbstractItemView::SingleSelection);
    // HTML is the kind shown until the catalogue is read.
    lbFileTypes->setCurrentRow(1);
    lbTemplateFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lbTemplateFiles->setSortingEnabled(false);
    lbTemplateFiles->setFocusPolicy(Qt::StrongFocus);

    connect(lbFileTypes, &QListWidget::itemSelectionChanged, this, &TPelkoMainForm::lbFileTypesChange);
    connect(lbTemplateFiles, &QListWidget::itemSelectionChanged, this,
            &TPelkoMainForm::lbTemplateFilesChange);
    // Return or a double click on a template builds it, as the panel's Build does.
    connect(lbTemplateFiles, &QListWidget::itemActivated, this, &TPelkoMainForm::bbSaveClick);
    m_templateCheck = new BackgroundTemplateCheck(this);
    connect(m_templateCheck, &BackgroundTemplateCheck::finished, this, &TPelkoMainForm::TemplatesChecked);
    crBuild->OnCalloutShow = [this](QObject *) { crBuildCalloutShow(); };
    crBuild->OnCalloutHide = [this](QObject *) { crBuildCalloutHide(); };

    connect(bbBuild, &QAbstractButton::clicked, this, &TPelkoMainForm::bbBuildClick);
    ConnectButtonShortcut(this, bbBuild, {QKeySequence(Qt::CTRL | Qt::Key_B)},
                          QStringLiteral("Build a document"));
    bbSave->setToolTip(
        TooltipWithKeys(QStringLiteral("Build the chosen template"), {QKeySequence(Qt::Key_Return)}));
    bbCancelBuild->setToolTip(
        TooltipWithKeys(QStringLiteral("Close the panel"), {QKeySequence(Qt::Key_Escape)}));
    OnEvent(bbBuild, QEvent::Enter, [this](QEvent *) {
        bbBuildMouseEnter();
        return false;
    });
    connect(bbSave, &QAbstractButton::clicked, this, &TPelkoMainForm::bbSaveClick);
    connect(bbViewPresentation, &QAbstractButton::clicked, this, &TPelkoMainForm::bbViewPresentationClick);
    connect(bbCancelBuild, &QAbstractButton::clicked, this, &TPelkoMainForm::bbCancelBuildClick);
    auto *closePanel = new QShortcut(QKeySequence(Qt::Key_Escape), crBuild);
    closePanel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closePanel, &QShortcut::activated, this, &TPelkoMainForm::bbCancelBuildClick);
}

void TPelkoMainForm::LoadTemplateFiles()
{
    lbTemplateFiles->clear();
    ClearTemplateFileTypes();

    QStringList extensions;
    for (int position = 0; position < lbFileTypes->count(); ++position)
        extensions.append(GetFileTypeExtension(lbFileTypes->item(position)));
    const QList<QList<CatalogueTemplate>> catalogue =
        ScanTemplateFolder(AppDocDir + QStringLiteral("Templates"), extensions);
    for (int position = 0; position < lbFileTypes->count(); ++position)
        lbFileTypes->item(position)->setData(KindTemplatesRole, QVariant::fromValue(catalogue.at(position)));

    // Kinds without templates leave the list; the others close up from the left.
    for (int position = lbFileTypes->count() - 1; position >= 0; --position) {
        QListWidgetItem *kind = lbFileTypes->item(position);
        if (TemplatesOf(kind).isEmpty()) {
            kind->setFlags(Qt::NoItemFlags);
            kind->setHidden(true);
        }
    }

    for (int position = 0; position < lbFileTypes->count(); ++position) {
        QListWidgetItem *kind = lbFileTypes->item(position);
        if (kind->isHidden())
            continue;
        {
            // Shown once below, also when the kind was already the selected one.
            const QSignalBlocker blocker(lbFileTypes);
            lbFileTypes->setCurrentItem(kind);
        }
        lbFileTypesChange();
        break;
    }
}

void TPelkoMainForm::ClearTemplateFileTypes()
{
    for (int position = 0; position < lbFileTypes->count(); ++position)
        lbFileTypes->item(position)->setData(KindTemplatesRole, QVariant());
}

QString TPelkoMainForm::GetFileTypeExtension(const QListWidgetItem *item)
{
    return item ? item->text().toLower() : QString();
}

QListWidgetItem *TPelkoMainForm::SelectedFileType() const
{
    const QList<QListWidgetItem *> selected = lbFileTypes->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

QStringList TPelkoMainForm::TemplateFilesOfKind(const QListWidgetItem *kind)
{
    QStringList files;
    for (const CatalogueTemplate &entry : TemplatesOf(kind))
        files.append(entry.FileName);
    return files;
}

QString TPelkoMainForm::TemplateFileOfLine(const QListWidgetItem *line)
{
    return line->data(TemplateFileRole).toString();
}

QString TPelkoMainForm::TemplatePath(const QString &fileName) const
{
    return AppDocDir + QStringLiteral("Templates/") + fileName;
}

void TPelkoMainForm::lbFileTypesChange()
{
    if (const QListWidgetItem *kind = SelectedFileType()) {
        lbTemplateFiles->clear();
        for (const CatalogueTemplate &entry : TemplatesOf(kind)) {
            auto *line = new QListWidgetItem(entry.BaseName, lbTemplateFiles);
            line->setData(TemplateFileRole, entry.FileName);
        }
        MarkTemplateFindings();
    }
    if (lbTemplateFiles->count() > 0)
        lbTemplateFiles->setCurrentRow(0);
    bbViewPresentation->setEnabled(false);
}

void TPelkoMainForm::lbTemplateFilesChange()
{
    bbViewPresentation->setEnabled(false);
}

void TPelkoMainForm::crBuildCalloutShow()
{
    // Templates may have changed since the panel was last open: their findings are read anew.
    CheckTemplatesInBackground();
    // View offers only a document built while the panel is open.
    bbViewPresentation->setEnabled(false);
    // The keyboard goes on in the panel: arrows choose a template, Return builds it.
    if (lbTemplateFiles->count() > 0)
        lbTemplateFiles->setFocus(Qt::PopupFocusReason);
    else
        bbCancelBuild->setFocus(Qt::PopupFocusReason);
}

void TPelkoMainForm::crBuildCalloutHide()
{
    moAnswer->setFocus(Qt::OtherFocusReason);
}

void TPelkoMainForm::GeneratePresentation()
{
    const QListWidgetItem *kind = SelectedFileType();
    const QList<QListWidgetItem *> selected = lbTemplateFiles->selectedItems();
    if (!kind || selected.isEmpty())
        return;
    const QListWidgetItem *line = selected.constFirst();

    // The template as listed, with its kind's extension, decides the builder and the type the
    // save panel offers.
    const QString listedPath = TemplatePath(line->text() + u'.' + GetFileTypeExtension(kind));
    const QString extension = TemplateExtensionOf(listedPath);
    const std::optional<TOutputKind> outputKind = TemplateKindOf(listedPath);
    if (!outputKind) {
        dialogs().showInformation(
            this,
            QStringLiteral("This file cannot be processed (%1). Please choose another file.").arg(extension));
        return;
    }
    // The file is opened by its own name: where letter case counts, "Offer.DOCX" is not
    // "Offer.docx".
    ProcessTemplate(TemplatePath(TemplateFileOfLine(line)), *outputKind, extension);
}
