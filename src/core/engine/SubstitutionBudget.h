#pragma once

#include <QString>
#include <QStringView>

// What filling a template may produce by substitution. Answers that refer to other answers, and
// list entries that refer to lists, can multiply the text at every level of nesting; the budget
// turns that into an error naming the reference being filled, long before memory or patience
// run out. Counted, in characters: every value inserted in place of a reference and the growth
// of the text through a rendered list; every list entry that is filled in by a substitution of
// its own, as FilledEntryCost, plus PerLineCost for each answer and list when that substitution
// walks every name (the passes, taken only when values hold brackets); and the text added so far,
// once more for each further walk over the text (one per variable whose name follows a "[").
//
// A build may produce TemplateFactor times its template text (every part filled, for an office
// document) plus Allowance.
class SubstitutionBudget
{
public:
    static constexpr qsizetype TemplateFactor = 16;
    static constexpr qsizetype Allowance = qsizetype(16) * 1024 * 1024;
    static constexpr qsizetype FilledEntryCost = 64;
    static constexpr qsizetype PerLineCost = 16;

    explicit SubstitutionBudget(qsizetype allowance = Allowance)
        : m_left(allowance)
    {
    }

    // Grants TemplateFactor times `size` for a template text about to be filled.
    void grantTemplate(qsizetype size);
    // The next text handed in for filling was made from a template already granted (its blocks
    // resolved, their copies spent): it gets no grant of its own.
    void skipNextTemplateGrant() { m_skipNextGrant = true; }
    // Takes `amount` characters. Throws PelkoError naming `reference` when fewer are left.
    void spend(qsizetype amount, QStringView reference);

    // One budget for every fill on this thread while it lives, nested scopes included: a build
    // opens one, so that all the parts of a document draw on the same budget whatever fills them.
    class Scope
    {
    public:
        // A smaller allowance than the builds' own is for tests that want to reach it quickly.
        explicit Scope(qsizetype allowance = Allowance);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    // The budget of the open scope, or none.
    static SubstitutionBudget *current();

private:
    qsizetype m_left;
    bool m_skipNextGrant = false;
};
