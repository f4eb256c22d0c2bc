// The window's door to the template engine: builds started from the window fill their
// templates through here, with the window's one engine object.
#include "core/engine/TemplateEngine.h"
#include "gui/window/MainForm.h"

#include <QDateTime>

TemplateEngine &TPelkoMainForm::TemplateEngineForBuilds()
{
    if (!m_engine)
        SeedTemplateEngine(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    return *m_engine;
}

void TPelkoMainForm::SeedTemplateEngine(quint32 seed)
{
    m_engine = std::make_unique<TemplateEngine>(AppDocDir + QStringLiteral("Lists"), seed);
}

void TPelkoMainForm::ReplaceVars(const NameValueList &answers, TOutputKind kind, QString &text)
{
    TemplateEngineForBuilds().ReplaceVars(answers, kind, text);
}
