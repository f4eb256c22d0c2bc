/*
 * Makes the callable that a build runs on each of its texts, either straight through the engine or
 * with the blocks resolved first. What must last from one text to the next, the prepared answers
 * and the block state, sits behind shared pointers, so copies of a filler work on the same state.
 * That state is changed without a lock, so the calls of one filler must come one after the other.
 */
#include "core/builders/EngineFiller.h"

#include "core/base/TextUtil.h"
#include "core/engine/PreparedAnswers.h"
#include "core/engine/SubstitutionBudget.h"
#include "core/engine/TemplateEngine.h"
#include "core/logic/BlockAnswers.h"
#include "core/logic/OfficeBlocks.h"
#include "core/logic/TextBlocks.h"

#include <optional>

namespace {

// What the parts of one build with blocks share.
struct LogicBuild {
    // Made at the first text and then kept, since the answers are the same for every part.
    std::optional<BlockAnswers> answers;
    CopyNumbers numbers;
    bool rowsGranted = false;
};

// Resolves the blocks of one text, then lets the engine fill it.
void fillWithBlocks(TemplateEngine &engine, const PreparedAnswers &prepared, LogicBuild &build, QString &text,
                    OutputKind kind)
{
    // The build's budget; a filler called on its own opens one for the text.
    const SubstitutionBudget::Scope scope;
    SubstitutionBudget &budget = *SubstitutionBudget::current();
    if (!build.answers) {
        // The engine's index of the names serves the blocks too: many answers (a table of rows)
        // are then indexed once.
        if (const std::optional<VariableNameIndex> &names = prepared.referenceNames())
            build.answers.emplace(prepared.answers(), engine.editionLocale(), engine.today(),
                                  &names->firstWithName(), prepared.workingLines());
        else
            build.answers.emplace(prepared.answers(), engine.editionLocale(), engine.today());
    }
    const BlockAnswers &answers = *build.answers;
    budget.grantTemplate(text.size());
    // The exchange returns the old value, so only the first text of the build grants the size of
    // the row answers.
    if (!std::exchange(build.rowsGranted, true))
        budget.grantTemplate(answers.rowAnswersSize());
    const CopyBudget copies = [&budget](qsizetype amount, QStringView tag) { budget.spend(amount, tag); };
    if (kind == okDOCX || kind == okPPTX) {
        const std::optional<VariableNameIndex> &names = prepared.referenceNames();
        // A name also counts as known when only its first numbered form is, such as "item.1" for
        // "item". Without an index, the answers and then the lists are searched instead.
        const KnownReference known = [&](const QString &name) {
            const QString first = name + QStringLiteral(".1");
            if (names)
                return names->contains(name) || names->contains(first);
            return answers.hasLowered(name) || answers.hasLowered(first) || prepared.lists().contains(name);
        };
        resolveOfficeBlocks(text, kind == okDOCX, answers, copies, build.numbers, known);
    } else {
        resolveTextBlocks(text, answers, copies);
    }
    // This text was already granted at its size before the blocks were resolved, so the engine's
    // own grant is left out. The call must stay directly before replaceVars.
    budget.skipNextTemplateGrant();
    engine.replaceVars(prepared, kind, text);
}

} // namespace

// The engine is held by reference and must outlive the filler.
TemplateFiller engineFiller(TemplateEngine &engine, NameValueList answers, EditionFormat format)
{
    auto prepared = std::make_shared<std::optional<PreparedAnswers>>();
    auto logic = std::make_shared<LogicBuild>();
    return [&engine, answers = std::move(answers), prepared, logic, format](QString &text, OutputKind kind) {
        // If prepare throws, the optional stays empty and the next call tries again.
        if (!*prepared)
            prepared->emplace(engine.prepare(answers));
        if (format == EditionFormat::Logic)
            fillWithBlocks(engine, **prepared, *logic, text, kind);
        else
            engine.replaceVars(**prepared, kind, text);
    };
}

// `prepared` must not be null, as it is dereferenced unchecked. Fillers may share it, but each has
// its own block state.
TemplateFiller engineFiller(TemplateEngine &engine, std::shared_ptr<const PreparedAnswers> prepared,
                            EditionFormat format)
{
    auto logic = std::make_shared<LogicBuild>();
    return [&engine, prepared = std::move(prepared), logic, format](QString &text, OutputKind kind) {
        if (format == EditionFormat::Logic)
            fillWithBlocks(engine, *prepared, *logic, text, kind);
        else
            engine.replaceVars(*prepared, kind, text);
    };
}
