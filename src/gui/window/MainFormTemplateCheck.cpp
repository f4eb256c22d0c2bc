// The template check in the build panel: each template is read against the edition's questions
// and answer lists while the panel is open, and a template with findings gets a mark and its
// findings in its tooltip, so its author sees them before building.
#include "core/checker/TemplateFinding.h"
#include "gui/controls/KitIcons.h"
#include "gui/window/BackgroundTemplateCheck.h"
#include "gui/window/MainForm.h"

#include <QListWidget>
#include <QPixmap>

namespace {

// Longer lists are cut in the tooltip; pelko-build --check lists them all.
constexpr int FindingsInTooltip = 6;

QString FindingsTooltip(const QList<TemplateFinding> &findings)
{
    QStringList described;
    for (qsizetype i = 0; i < findings.size() && i < FindingsInTooltip; ++i)
        described.append(DescribeFinding(findings.at(i)));
    QString text =
        findings.size() == 1
            ? QStringLiteral("The check of this template found:\n\n")
            : QStringLiteral("The check of this template found %1 things:\n\n").arg(findings.size());
    text += described.join(QStringLiteral("\n\n"));
    if (findings.size() > FindingsInTooltip)
        text += QStringLiteral("\n\n… and %1 more (pelko-build --check lists them all).")
                    .arg(findings.size() - FindingsInTooltip);
    return text;
}

// Template text quoted in a finding may hold markup of its own: the tooltip shows it as written.
QString AsPlainTooltip(const QString &text)
{
    return QStringLiteral("<div style=\"white-space: pre-wrap\">%1</div>").arg(text.toHtmlEscaped());
}

QIcon NoMark()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

} // namespace

void TPelkoMainForm::CheckTemplatesInBackground()
{
    QStringList paths;
    for (int position = 0; position < lbFileTypes->count(); ++position)
        for (const QString &fileName : TemplateFilesOfKind(lbFileTypes->item(position)))
            paths.append(TemplatePath(fileName));
    if (paths.isEmpty())
        return;
    m_templateCheck->start(AppDocDir, paths);
}

void TPelkoMainForm::TemplatesChecked(const TemplateCheckResults &results)
{
    *m_templateFindings = results;
    MarkTemplateFindings();
}

void TPelkoMainForm::MarkTemplateFindings()
{
    // Every line keeps room for the mark, so a mark that arrives moves no text.
    lbTemplateFiles->setIconSize(QSize(16, 16));
    for (int row = 0; row < lbTemplateFiles->count(); ++row) {
        QListWidgetItem *line = lbTemplateFiles->item(row);
        const QList<TemplateFinding> findings =
            m_templateFindings->edition +
            m_templateFindings->byTemplate.value(TemplatePath(TemplateFileOfLine(line)));
        if (findings.isEmpty()) {
            line->setIcon(NoMark());
            line->setToolTip(QString());
            line->setData(Qt::AccessibleDescriptionRole, QVariant());
            continue;
        }
        const QString described = FindingsTooltip(findings);
        line->setIcon(KitIcon(QStringLiteral("warning")));
        line->setToolTip(AsPlainTooltip(described));
        line->setData(Qt::AccessibleDescriptionRole, described);
    }
}

bool TPelkoMainForm::IsCheckingTemplates() const
{
    return m_templateCheck->isRunning();
}
