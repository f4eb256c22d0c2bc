#pragma once

#include "core/base/EditionFormat.h"
#include "core/base/EditionLocale.h"
#include "core/base/NameValueList.h"
#include "core/builders/TemplateFiller.h"
#include "core/checker/BlockFindings.h"
#include "core/checker/TemplateFinding.h"
#include "core/checker/TemplateReferences.h"

#include <QList>

class PreparedDocument;

// What makes a strict build fail before anything is written: an answer that the date or number
// stage cannot read in a reference the template holds (builds would write today's date or 0),
// and every reference left in the filled document, in any part of it. In an edition with blocks
// also an [#each] of a name the answers give no number of rows, and a condition that reads a name
// no question, answer list or answer has (it would read as empty).
//
//   StrictBuild strict(editionNames, answers);
//   build.prepare(templatePath, kind, strict.watching(filler));   // a BuildFlow
//   if (const auto findings = strict.findings(build.document()); !findings.isEmpty())
//       ... report them, build.discard(), write nothing
class StrictBuild
{
public:
    // `names`: what the edition defines; the answers' own names count as known too. Answers are
    // read as the build reads them, in the edition's `locale`.
    StrictBuild(const KnownNames &names, const NameValueList &answers, const EditionLocale &locale = {},
                EditionFormat format = EditionFormat::Plain);

    // `filler`, which first notes the unreadable answers that the text it is handed refers to.
    // The StrictBuild must outlive the filler.
    TemplateFiller watching(TemplateFiller filler);

    // The unreadable answers used, then the references left in the document (UnreadableDate,
    // UnreadableNumber, LeftInDocument). Throws PelkoError for a kind of prepared document it
    // cannot look into, so a strict build never passes unchecked.
    QList<TemplateFinding> findings(const PreparedDocument &document) const;

private:
    ReferenceNames m_names;
    QList<TemplateFinding> m_unreadableAnswers; // every one of the answers
    QList<TemplateFinding> m_usedUnreadable;    // those a filled text referred to
    OutputKind m_kind = okTXT;                  // as the filler was last handed it
    EditionFormat m_format = EditionFormat::Plain;
    EditionLocale m_locale;
    BlockNames m_blockNames;
    QList<TemplateFinding> m_blockFindings; // of the texts filled
};
