/*
 * Binds a template engine to one set of answers as a function that fills text in place. The engine
 * is captured by reference and must outlive the filler.
 */
#include "core/builders/EngineFiller.h"

#include "core/engine/PreparedAnswers.h"
#include "core/engine/TemplateEngine.h"

TemplateFiller EngineFiller(TemplateEngine &engine, NameValueList answers)
{
    // Shared, so that copies of the filler use one preparation.
    auto prepared = std::make_shared<std::optional<PreparedAnswers>>();
    return [&engine, answers = std::move(answers), prepared](QString &text, TOutputKind kind) {
        if (!*prepared)
            prepared->emplace(engine.prepare(answers));
        engine.ReplaceVars(**prepared, kind, text);
    };
}

TemplateFiller EngineFiller(TemplateEngine &engine, std::shared_ptr<const PreparedAnswers> prepared)
{
    return [&engine, prepared = std::move(prepared)](QString &text, TOutputKind kind) {
        engine.ReplaceVars(*prepared, kind, text);
    };
}
