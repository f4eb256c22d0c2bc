/*
 * Keeps a count of characters still available: grants raise it, spending lowers it, and a spend
 * that exceeds it throws. The outermost scope on a thread owns the shared budget, which callers
 * reach through a plain pointer that is null outside any scope.
 */
#include "core/engine/SubstitutionBudget.h"

#include "core/base/PelkoError.h"

#include <QLocale>

#include <limits>
#include <utility>

namespace {

// The builds of one thread follow one another; the budget of the one running, and how many
// scopes are open for it.
thread_local SubstitutionBudget *openBudget = nullptr;
thread_local int openScopes = 0;

// Long modifier texts would drown the message.
QString shortened(QStringView reference)
{
    constexpr qsizetype most = 80;
    if (reference.size() <= most)
        return reference.toString();
    return reference.left(most - 4).toString() + QStringLiteral("...]");
}

} // namespace

void SubstitutionBudget::grantTemplate(qsizetype size)
{
    // Reading the flag also clears it, so one skip request cancels one grant.
    if (std::exchange(m_skipNextGrant, false))
        return;
    constexpr qsizetype most = std::numeric_limits<qsizetype>::max() / 2;
    // Size is capped before multiplying and the sum after adding, so huge templates saturate
    // instead of overflowing; 1000 characters add 16000.
    m_left = std::min(most, m_left + std::min(most / TemplateFactor, size) * TemplateFactor);
}

void SubstitutionBudget::spend(qsizetype amount, QStringView reference)
{
    if (amount <= m_left) {
        m_left -= amount;
        return;
    }
    // Emptied before throwing, so after a caught error any further positive spend fails too.
    m_left = 0;
    throw PelkoError(
        QStringLiteral("Filling \"%1\" makes the document too large: a build may add %2 times the "
                       "size of its template plus %3 characters. Answers or answer-list entries "
                       "probably refer to each other over and over.")
            .arg(shortened(reference))
            .arg(TemplateFactor)
            .arg(QLocale(QLocale::English).toString(Allowance)));
}

SubstitutionBudget::Scope::Scope(qsizetype allowance)
{
    // A nested scope's allowance is ignored.
    if (openScopes++ == 0)
        openBudget = new SubstitutionBudget(allowance);
}

SubstitutionBudget::Scope::~Scope()
{
    if (--openScopes == 0) {
        delete openBudget;
        openBudget = nullptr;
    }
}

SubstitutionBudget *SubstitutionBudget::current()
{
    return openBudget;
}
