#pragma once

#include "core/base/EditionLocale.h"
#include "core/base/LocalToday.h"
#include "core/base/NameValueList.h"
#include "core/engine/OutputKind.h"

#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class OfficeListRenderer;
class PreparedAnswers;
class ReferenceScanner;
class SubstitutionBudget;
struct SubstitutionCall;

// Fills templates: every reference "[name modifiers]" to an answer or an answer list is
// replaced by the answer, changed by its modifiers and encoded for the kind of document.
// Variables are taken one at a time in the order of the answers, then the answer lists; each
// one's references are replaced from the start of the text to its end before the next. Most
// templates give the same result from a single walk for all variables, which is taken instead
// where it provably does.
//
// One engine serves one build at a time: the nesting depth and the office renderers' document
// tree are not guarded.
class TemplateEngine
{
public:
    // listsFolder: the data folder's "Lists" folder (AppDocDir + "Lists"); answer lists are read from it.
    // seed: seeds the random picks, so a build repeats exactly. today: the clock for date offsets ("today").
    TemplateEngine(const QString &listsFolder, quint32 seed, std::function<QDate()> today = &localToday);
    ~TemplateEngine();

    // How the date and number stages read answers and write them: the edition's locale (the
    // default until set).
    void setEditionLocale(const EditionLocale &locale)
    {
        m_locale = locale;
        ++m_settings; // values made before are made otherwise now
    }
    const EditionLocale &editionLocale() const { return m_locale; }
    // Today, as the date stage sees it.
    QDate today() const { return m_today(); }

    // Fills `text` in place from `answers` (lines name=escaped value; never changed). Throws
    // PelkoError (a date out of range, a number too large to write, two list files with one
    // name, an unreadable list file, a fill beyond the SubstitutionBudget); the text then keeps
    // the replacements made before. A call draws on the budget of the open
    // SubstitutionBudget::Scope, or else on a budget of its own.
    void replaceVars(const NameValueList &answers, OutputKind kind, QString &text);

    // The answers with the answer lists as they are now in the lists folder, prepared for every
    // text of one build (each part of a document). Throws PelkoError as loadAnswerLists does.
    PreparedAnswers prepare(const NameValueList &answers) const;
    // Fills one text of a prepared build: the same as replaceVars with the answers, without
    // reading the lists or going through the answers again. Picks stay per call.
    void replaceVars(const PreparedAnswers &prepared, OutputKind kind, QString &text);

    // How many replaceVars calls are running: 0 between builds, 1 in a top-level call.
    int varReplacementRecursionDepth() const { return m_varReplacementRecursionDepth; }

    // An answer-list entry is filled in by a nested call only while fewer calls than this run.
    static constexpr int EntrySubstitutionDepthLimit = 10;

private:
    // Every variable's references in one walk and the text rebuilt once, when that provably
    // gives what the passes below give; false (nothing changed, no pick drawn) otherwise.
    bool replaceAllAtOnce(SubstitutionCall &call, QString &text);
    // One variable's pass; whether it changed the text.
    bool replaceVariable(int variable, const QString &loweredName, SubstitutionCall &call, QString &text,
                         QString &buffer);
    void replaceReferences(int variable, SubstitutionCall &call, ReferenceScanner &scanner);
    // What replaces a reference that asks for no list: its value encoded, its line breaks
    // written; made once per build where it can be kept (FinishedValues). `repeated`: whether this
    // text asks for the variable more than once.
    std::optional<QString> finishedValueFor(int variable, const QStringList &modifiers,
                                            QStringView modifierText, QStringView reference, bool repeated,
                                            SubstitutionCall &call);
    // The value for one reference, or nothing when the reference is to be left alone.
    std::optional<QString> valueFor(const QString &line, const QStringList &modifiers, QStringView reference,
                                    SubstitutionCall &call);
    std::optional<QString> pickListEntry(const QString &name, const QStringList &modifiers,
                                         QStringView reference, SubstitutionCall &call);

    QString m_listsFolder;
    QRandomGenerator m_random;
    std::function<QDate()> m_today;
    EditionLocale m_locale;
    std::unique_ptr<OfficeListRenderer> m_officeLists;
    int m_varReplacementRecursionDepth = 0;
    quint64 m_settings = 0;
    SubstitutionBudget *m_budget = nullptr; // while a top-level call runs
};
