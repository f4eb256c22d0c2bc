#include "gui/window/BuildPanel.h"

#include "core/builders/PreparedDocument.h"
#include "core/builders/TemplateCatalogue.h"
#include "core/checker/TemplateFinding.h"
#include "core/session/ProjectSession.h"
#include "gui/controls/ControlHelper.h"
#include "gui/controls/Image.h"
#include "gui/controls/ImageButton.h"
#include "gui/controls/KitIcons.h"
#include "gui/window/BackgroundTemplateCheck.h"
#include "gui/window/Dialogs.h"
#include "gui/window/DocumentBuilder.h"
#include "gui/window/WindowControls.h"
#include "gui/window/WindowShortcuts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr QSize PanelSize(504, 374);
// Where the pointer sits along the panel when there is room for it.
constexpr int PreferredTip = 224;
constexpr QSize ButtonSize(61, 73);
constexpr int ImageMargin = 12;

// A kind item carries its kind's templates (QList<CatalogueTemplate>), empty when it has none;
// a line of the template list carries the file name of its template.
constexpr int KindTemplatesRole = Qt::UserRole;
constexpr int TemplateFileRole = Qt::UserRole;

QList<CatalogueTemplate> templatesOf(const QListWidgetItem *kind)
{
    return kind->data(KindTemplatesRole).value<QList<CatalogueTemplate>>();
}

// The kind's extension as its caption gives it, in lower case ("txt").
QString extensionOfKind(const QListWidgetItem *kind)
{
    return kind ? kind->text().toLower() : QString();
}

QString templateFileOfLine(const QListWidgetItem *line)
{
    return line->data(TemplateFileRole).toString();
}

// Longer lists are cut in the tooltip; pelko-build --check lists them all.
constexpr int FindingsInTooltip = 6;

QString findingsTooltip(const QList<TemplateFinding> &findings)
{
    QStringList described;
    for (qsizetype i = 0; i < findings.size() && i < FindingsInTooltip; ++i)
        described.append(describeFinding(findings.at(i)));
    QString text =
        findings.size() == 1
            ? BuildPanel::tr("The check of this template found:\n\n")
            : BuildPanel::tr("The check of this template found %1 things:\n\n").arg(findings.size());
    text += described.join(QStringLiteral("\n\n"));
    if (findings.size() > FindingsInTooltip)
        text += BuildPanel::tr("\n\n… and %1 more (pelko-build --check lists them all).")
                    .arg(findings.size() - FindingsInTooltip);
    return text;
}

// Template text quoted in a finding may hold markup of its own: the tooltip shows it as written.
QString asPlainTooltip(const QString &text)
{
    return QStringLiteral("<div style=\"white-space: pre-wrap\">%1</div>").arg(text.toHtmlEscaped());
}

QIcon noMark()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

} // namespace

BuildPanel::BuildPanel(ProjectSession &session, DocumentBuilder &builder, Dialogs &dialogs, QWidget *window,
                       QWidget *locked)
    : TAniCallout(window)
    , m_session(session)
    , m_builder(builder)
    , m_dialogs(dialogs)
    , m_templateFindings(std::make_unique<TemplateCheckResults>())
{
    setObjectName(QStringLiteral("buildPanel"));
    setUpCallout(this, locked);
    setAccessibleName(tr("Build a document"));
    resize(PanelSize);
    createControls();
    // While a build runs the panel stays: the answers cannot change behind it.
    connect(&m_builder, &DocumentBuilder::buildStarted, this, [this] { setEnableBgClickUnlock(false); });
    connect(&m_builder, &DocumentBuilder::buildEnded, this, &BuildPanel::followBuildEnd);
    connect(&m_builder, &DocumentBuilder::documentSaved, this, [this] {
        m_viewDocumentButton->setEnabled(true);
        pointAtViewSoon();
    });
    m_templateCheck = new BackgroundTemplateCheck(this);
    connect(m_templateCheck, &BackgroundTemplateCheck::finished, this, &BuildPanel::templatesChecked);
    onCalloutShow = [this](QObject *) { whenOpened(); };
    onCalloutHide = [this](QObject *) { emit closed(); };
}

BuildPanel::~BuildPanel()
{
    clearDocumentKinds();
}

void BuildPanel::createControls()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 32, 24, 21);
    column->setSpacing(15);
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    column->addLayout(row);

    m_documentKindList = new QListWidget(this);
    m_documentKindList->setObjectName(QStringLiteral("documentKindList"));
    m_documentKindList->setFixedSize(224, 73);
    m_documentKindList->setFlow(QListView::LeftToRight);
    m_documentKindList->setFocusPolicy(Qt::TabFocus);
    m_documentKindList->setAccessibleName(tr("Kind of document"));
    row->addWidget(m_documentKindList);
    row->addStretch(1);
    const auto addButton = [this, row](const QString &name, const QString &text, const QString &icon) {
        TImageButton *button = makeImageButton(this, name + QStringLiteral("Button"), text, icon,
                                               name + QStringLiteral("Icon"), ButtonSize, ImageMargin);
        row->addWidget(button);
        return button;
    };
    m_buildDocumentButton = addButton(QStringLiteral("buildDocument"), tr("Build"), QStringLiteral("build"));
    TImageButton *view = addButton(QStringLiteral("viewDocument"), tr("View"), QStringLiteral("view"));
    m_viewDocumentButton = view;
    m_viewDocumentIcon = view->firstImage();
    m_viewDocumentButton->setEnabled(false);
    m_finishButton = addButton(QStringLiteral("finish"), tr("Finish"), QStringLiteral("finish"));
    row->addSpacing(4);

    m_templateList = new QListWidget(this);
    m_templateList->setObjectName(QStringLiteral("templateList"));
    m_templateList->setAccessibleName(tr("Templates"));
    column->addWidget(m_templateList, 1);

    m_buildDocumentButton->setAccessibleName(tr("Build the chosen template"));
    m_viewDocumentButton->setAccessibleName(tr("View the saved document"));
    m_finishButton->setAccessibleName(tr("Finish"));
    m_buildDocumentButton->setToolTip(
        tooltipWithKeys(tr("Build the chosen template"), {QKeySequence(Qt::Key_Return)}));
    m_finishButton->setToolTip(tooltipWithKeys(tr("Close the panel"), {QKeySequence(Qt::Key_Escape)}));
    m_viewDocumentButton->setToolTip(tr("Open the saved document with its program"));

    // The kinds from left to right; each caption is its kind's extension in upper case.
    for (const QString &caption :
         {QStringLiteral("TXT"), QStringLiteral("HTML"), QStringLiteral("DOCX"), QStringLiteral("PPTX")}) {
        auto *item = new QListWidgetItem(kitIcon(caption.toLower()), caption, m_documentKindList);
        item->setSizeHint(QSize(55, 67));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }
    m_documentKindList->setViewMode(QListView::IconMode);
    m_documentKindList->setMovement(QListView::Static);
    m_documentKindList->setWrapping(false);
    m_documentKindList->setIconSize(QSize(32, 32));
    m_documentKindList->setSpacing(0);
    m_documentKindList->setFrameShape(QFrame::NoFrame);
    m_documentKindList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_documentKindList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_documentKindList->setSelectionMode(QAbstractItemView::SingleSelection);
    // HTML is the kind shown until the catalogue is read.
    m_documentKindList->setCurrentRow(1);
    m_templateList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_templateList->setSortingEnabled(false);
    m_templateList->setFocusPolicy(Qt::StrongFocus);
    // Tab goes from the template list to the buttons and on to the kinds.
    const QList<QWidget *> tabOrder{m_templateList, m_buildDocumentButton, m_viewDocumentButton,
                                    m_finishButton, m_documentKindList};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    // The template list keeps its scroll bar in view.
    m_templateList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(m_documentKindList, &QListWidget::itemSelectionChanged, this, &BuildPanel::showTemplatesOfKind);
    connect(m_templateList, &QListWidget::itemSelectionChanged, this,
            [this] { m_viewDocumentButton->setEnabled(false); });
    // Return or a double click on a template builds it, as the panel's Build does.
    connect(m_templateList, &QListWidget::itemActivated, this, &BuildPanel::buildChosenTemplate);
    connect(m_buildDocumentButton, &QAbstractButton::clicked, this, &BuildPanel::buildChosenTemplate);
    connect(m_viewDocumentButton, &QAbstractButton::clicked, this,
            [this] { openOrShowAddress(m_dialogs, window(), m_session.lastSavedDocument()); });
    connect(m_finishButton, &QAbstractButton::clicked, this, &BuildPanel::finish);
    auto *closePanel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    closePanel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closePanel, &QShortcut::activated, this, &BuildPanel::finish);
}

void BuildPanel::setDataFolder(const QString &dataFolder)
{
    m_dataFolder = dataFolder;
    loadTemplates();
}

void BuildPanel::loadTemplates()
{
    m_templateList->clear();
    clearDocumentKinds();

    QStringList extensions;
    for (int position = 0; position < m_documentKindList->count(); ++position)
        extensions.append(extensionOfKind(m_documentKindList->item(position)));
    const QList<QList<CatalogueTemplate>> catalogue =
        scanTemplateFolder(m_dataFolder + QStringLiteral("Templates"), extensions);
    for (int position = 0; position < m_documentKindList->count(); ++position)
        m_documentKindList->item(position)->setData(KindTemplatesRole,
                                                    QVariant::fromValue(catalogue.at(position)));

    // Kinds without templates leave the list; the others close up from the left.
    for (int position = m_documentKindList->count() - 1; position >= 0; --position) {
        QListWidgetItem *kind = m_documentKindList->item(position);
        if (templatesOf(kind).isEmpty()) {
            kind->setFlags(Qt::NoItemFlags);
            kind->setHidden(true);
        }
    }

    for (int position = 0; position < m_documentKindList->count(); ++position) {
        QListWidgetItem *kind = m_documentKindList->item(position);
        if (kind->isHidden())
            continue;
        {
            // Shown once below, also when the kind was already the selected one.
            const QSignalBlocker blocker(m_documentKindList);
            m_documentKindList->setCurrentItem(kind);
        }
        showTemplatesOfKind();
        break;
    }
}

void BuildPanel::clearDocumentKinds()
{
    for (int position = 0; position < m_documentKindList->count(); ++position)
        m_documentKindList->item(position)->setData(KindTemplatesRole, QVariant());
}

QListWidgetItem *BuildPanel::selectedKind() const
{
    const QList<QListWidgetItem *> selected = m_documentKindList->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

QString BuildPanel::templatePath(const QString &fileName) const
{
    return m_dataFolder + QStringLiteral("Templates/") + fileName;
}

void BuildPanel::showTemplatesOfKind()
{
    if (const QListWidgetItem *kind = selectedKind()) {
        m_templateList->clear();
        for (const CatalogueTemplate &entry : templatesOf(kind)) {
            auto *line = new QListWidgetItem(entry.baseName, m_templateList);
            line->setData(TemplateFileRole, entry.fileName);
        }
        markTemplateFindings();
    }
    if (m_templateList->count() > 0)
        m_templateList->setCurrentRow(0);
    m_viewDocumentButton->setEnabled(false);
}

void BuildPanel::follow(const QWidget *anchor)
{
    placeCalloutAt(this, anchor, PreferredTip);
    // Below its button the panel takes its full height where the window has room for it; in a
    // short window (a large scale, a small screen) the template list gives up lines instead of
    // the panel running off the window's foot.
    constexpr int footMargin = 4;
    const int room = parentWidget()->height() - y() - footMargin;
    const int height =
        std::clamp(room, std::min(minimumSizeHint().height(), PanelSize.height()), PanelSize.height());
    if (height != this->height())
        resize(width(), height);
}

void BuildPanel::toggle(const QWidget *anchor)
{
    if (isVisible()) {
        // A build keeps its panel open to the end: the answers cannot change behind it.
        if (!isBuilding())
            popOut(true);
        return;
    }
    follow(anchor);
    popIn(true);
}

bool BuildPanel::isBuilding() const
{
    return m_builder.isBuilding();
}

void BuildPanel::whenOpened()
{
    // Templates may have changed since the panel was last open: their findings are read anew.
    checkTemplatesInBackground();
    // A template is always chosen where there is one, so that Return builds.
    if (m_templateList->count() > 0 && m_templateList->selectedItems().isEmpty())
        m_templateList->setCurrentRow(0);
    // View offers only a document built while the panel is open.
    m_viewDocumentButton->setEnabled(false);
    // The keyboard goes on in the panel: arrows choose a template, Return builds it.
    if (m_templateList->count() > 0)
        m_templateList->setFocus(Qt::PopupFocusReason);
    else
        m_finishButton->setFocus(Qt::PopupFocusReason);
    emit opened();
}

void BuildPanel::finish()
{
    if (!isBuilding()) {
        popOut(true);
        return;
    }
    // A conversion to PDF can take long: Finish stops it, and the panel closes once it has.
    if (m_builder.isConvertingToPdf()) {
        m_closeAfterBuild = true;
        m_builder.cancelPdfConversion();
    }
}

void BuildPanel::followBuildEnd()
{
    setEnableBgClickUnlock(true);
    if (std::exchange(m_closeAfterBuild, false))
        popOut(true);
}

void BuildPanel::keyPressEvent(QKeyEvent *event)
{
    // Return builds wherever the keyboard is in the panel, as the tooltip of Build says: the
    // buttons press themselves on it, and the template list builds on it by itself; the kinds
    // leave it to the panel.
    const int key = event->key();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || (event->modifiers() & ~Qt::KeypadModifier) ||
        QApplication::focusWidget() == m_templateList) {
        TAniCallout::keyPressEvent(event);
        return;
    }
    buildChosenTemplate();
    event->accept();
}

void BuildPanel::buildChosenTemplate()
{
    if (isBuilding())
        return;
    if (!m_session.checkCompleteness())
        return;
    const QListWidgetItem *kind = selectedKind();
    const QList<QListWidgetItem *> selected = m_templateList->selectedItems();
    if (!kind || selected.isEmpty())
        return;
    const QListWidgetItem *line = selected.constFirst();

    // The template as listed, with its kind's extension, decides the builder and the type the
    // save panel offers.
    const QString listedPath = templatePath(line->text() + u'.' + extensionOfKind(kind));
    const QString extension = templateExtensionOf(listedPath);
    const std::optional<OutputKind> outputKind = templateKindOf(listedPath);
    if (!outputKind) {
        m_dialogs.showInformation(
            window(), tr("This file cannot be processed (%1). Please choose another file.").arg(extension));
        return;
    }
    // The file is opened by its own name: where letter case counts, "Offer.DOCX" is not
    // "Offer.docx".
    m_builder.build(templatePath(templateFileOfLine(line)), *outputKind, extension);
}

void BuildPanel::pointAtViewSoon()
{
    // The shake waits for the screen to settle after the save panel. The timer is the panel's:
    // it never outlives it.
    if (!m_pointAtViewTimer) {
        m_pointAtViewTimer = new QTimer(this);
        m_pointAtViewTimer->setSingleShot(true);
        m_pointAtViewTimer->setInterval(500);
        // Never early: a coarse timer may wake a twentieth before its time.
        m_pointAtViewTimer->setTimerType(Qt::PreciseTimer);
        connect(m_pointAtViewTimer, &QTimer::timeout, this,
                [this] { uxAni(m_viewDocumentIcon)->shakeBriefly(0); });
    }
    m_pointAtViewTimer->start();
}

void BuildPanel::checkTemplatesInBackground()
{
    QStringList paths;
    for (int position = 0; position < m_documentKindList->count(); ++position)
        for (const CatalogueTemplate &entry : templatesOf(m_documentKindList->item(position)))
            paths.append(templatePath(entry.fileName));
    if (paths.isEmpty())
        return;
    m_templateCheck->start(m_dataFolder, paths);
}

bool BuildPanel::isCheckingTemplates() const
{
    return m_templateCheck->isRunning();
}

void BuildPanel::templatesChecked(const TemplateCheckResults &results)
{
    *m_templateFindings = results;
    markTemplateFindings();
}

void BuildPanel::markTemplateFindings()
{
    // Every line keeps room for the mark, so a mark that arrives moves no text.
    m_templateList->setIconSize(QSize(16, 16));
    for (int row = 0; row < m_templateList->count(); ++row) {
        QListWidgetItem *line = m_templateList->item(row);
        const QList<TemplateFinding> findings =
            m_templateFindings->edition +
            m_templateFindings->byTemplate.value(templatePath(templateFileOfLine(line)));
        if (findings.isEmpty()) {
            line->setIcon(noMark());
            line->setToolTip(QString());
            line->setData(Qt::AccessibleDescriptionRole, QVariant());
            continue;
        }
        const QString described = findingsTooltip(findings);
        line->setIcon(kitIcon(QStringLiteral("warning")));
        line->setToolTip(asPlainTooltip(described));
        line->setData(Qt::AccessibleDescriptionRole, described);
    }
}

void BuildPanel::changeEvent(QEvent *event)
{
    TAniCallout::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        colourCallout(this);
}
