// The window's door to the template engine: builds started from the window fill their
// templates through here, with the window's one engine object.
#include "core/engine/TemplateEngine.h"
#include "gui/window/MainForm.h"

#include <QDateTime>

void TPelkoMainForm::ReplaceVars(const NameValueList &answers, TOutputKind kind, QString &text)
{
    if (!m_engine) {
        const auto seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
        m_engine = std::make_unique<TemplateEngine>(AppDocDir + QStringLiteral("Lists"), seed);
    }
    m_engine->ReplaceVars(answers, kind, text);
}
