// Template blocks on any text or Word part and any answers: the tag parser, the conditions, the
// placement of blocks over Word XML and their resolution. Besides crashes and sanitizer reports:
// what the check finds no problem in, a build resolves (or stops at its budget); a part that was
// well-formed XML stays so; a build never goes past the budget it was given.
//
// Input: choice (bit 0: an office part, the text wrapped in a document and its body; bit 1: the
// part is Word's, else a slide's), then fields: the text, the answers.

#include "FuzzInput.h"
#include "common/WellFormedXml.h"
#include "core/base/PelkoError.h"
#include "core/logic/OfficeBlocks.h"
#include "core/logic/TextBlocks.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const FuzzInput input(data, size);
    const bool office = input.choice & 1;
    const bool word = input.choice & 2;
    QString text = input.text(0);
    // A part has one document element.
    if (office)
        text = QStringLiteral("<w:document xmlns:w=\"w\"><w:body>") + text +
               QStringLiteral("</w:body></w:document>");
    const BlockAnswers answers(NameValueList::fromText(input.text(1)), {}, QDate(2026, 6, 1));
    // A sixteenth of a build's allowance: every runaway still reaches it, sooner.
    constexpr qsizetype Allowance = qsizetype(1) << 20;
    qsizetype spent = 0;
    const CopyBudget budget = [&spent](qsizetype amount, QStringView tag) {
        if (amount > Allowance - spent)
            throw PelkoError(QStringLiteral("budget: ") + tag.toString());
        spent += amount;
    };
    const QList<LogicProblem> problems = office ? checkOfficeBlocks(text, {}) : checkTextBlocks(text, {});
    QString built = text;
    CopyNumbers numbers;
    try {
        if (office)
            resolveOfficeBlocks(built, word, answers, budget, numbers, [](const QString &) { return true; });
        else
            resolveTextBlocks(built, answers, budget);
    } catch (const PelkoError &error) {
        if (error.message().startsWith(u"budget: "))
            return 0;
        if (problems.isEmpty() && !error.message().contains(u"cannot be joined"))
            FuzzFailure("a build stopped where the check found nothing:", error.message() + u'\n' + text);
        return 0;
    }
    if (!problems.isEmpty() && problems.first().kind != LogicProblem::Kind::Unreadable)
        FuzzFailure("a build went on where the check found a problem:",
                    problems.first().message + u'\n' + text);
    if (spent > Allowance)
        FuzzFailure("the copies went past the budget");
    if (office && xml10Problem(text).isEmpty()) {
        const QString problem = xml10Problem(built);
        if (!problem.isEmpty())
            FuzzFailure("blocks made a well-formed part ill-formed:", problem + u'\n' + text + u'\n' + built);
    }
    return 0;
}
