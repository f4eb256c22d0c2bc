#pragma once

#include "core/base/EditionFormat.h"
#include "core/base/EditionLocale.h"
#include "core/base/NameValueList.h"
#include "core/checker/BlockFindings.h"
#include "core/checker/TemplateFinding.h"
#include "core/checker/TemplateReferences.h"

#include <QList>
#include <QString>

#include <optional>

// Reads templates against an edition's questions and answer lists without building them, and
// reports every finding at once: names nobody defines, references split over several runs,
// modifiers that do nothing, lists the renderer cannot make, references that never close,
// references in parts that builds copy as they are, and date offsets beyond every date (with a
// project's answers, also the answers a reference would move or compute out of range).
//
// For the window, per template in the build panel:
//
//   TemplateChecker checker(appDocDir);               // once per panel: reads vars.txt and Lists
//   const QList<TemplateFinding> findings = checker.check(templatePath);
//   // a mark when findings is not empty; the tooltip joins describeFinding(f) of each
class TemplateChecker
{
public:
    // Reads the edition's questions (appDocDir + "vars.txt", none without the file), the
    // names of its answer lists (appDocDir + "Lists") and its format and locale (config.txt).
    // Throws PelkoError when vars.txt or config.txt exists but cannot be read.
    explicit TemplateChecker(const QString &appDocDir);
    // A checker for the given names, for templates that belong to no edition.
    explicit TemplateChecker(const KnownNames &names, EditionFormat format = EditionFormat::Plain,
                             const EditionLocale &locale = {});

    EditionFormat format() const { return m_format; }

    // What stops every build of the edition, whichever template: answer lists that cannot be
    // read (two files with one list name, an unreadable file).
    const QList<TemplateFinding> &editionFindings() const { return m_editionFindings; }

    // Every finding in one template (.txt, .htm, .html, .docx or .pptx), in document order. A
    // template that cannot be read gives one UnreadableTemplate finding. Throws PelkoError for
    // a file of no template kind.
    QList<TemplateFinding> check(const QString &templatePath) const;

    // The answers the templates will be built with, read in the edition's `locale`: check() then
    // also finds the references whose date or number these answers put out of range (RangeCheck),
    // and with blocks counts the rows' fields as known and checks every [#each] against them.
    void setAnswers(const NameValueList &answers, const EditionLocale &locale);

    const ReferenceNames &names() const { return m_names; }

private:
    QList<TemplateFinding> m_editionFindings; // before m_names, which fills it
    KnownNames m_known;
    ReferenceNames m_names;
    std::optional<NameValueList> m_answers;
    EditionFormat m_format = EditionFormat::Plain;
    EditionLocale m_locale;
    BlockNames m_blockNames;
};

// The names an edition defines; problems with its answer lists go to `problems`.
KnownNames readKnownNames(const QString &appDocDir, QList<TemplateFinding> *problems = nullptr);
