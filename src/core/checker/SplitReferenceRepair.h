#pragma once

#include "core/base/EditionFormat.h"
#include "core/checker/TemplateFinding.h"
#include "core/checker/TemplateReferences.h"

#include <QList>
#include <QString>

// A reference the word processor had split over several runs of text, joined into one.
struct JoinedReference {
    QString part;
    int paragraph = 0; // in the part, counted from 1
    QString reference; // as it reads now
    int pieces = 0;    // how many runs it was typed in
    QString excerpt;
};

// Moved in memory as it is when the list grows: a repair can join hundreds of thousands.
Q_DECLARE_TYPEINFO(JoinedReference, Q_RELOCATABLE_TYPE);

struct TemplateRepair {
    QList<JoinedReference> joined;
    // Split references left as they were: their text is written in a form the repair does not
    // take apart (character data sections, an entity for "]"). Kind SplitReference.
    QList<TemplateFinding> notJoined;
};

// Writes to `outputPath` a copy of a DOCX or PPTX template in which every split reference of
// the parts that builds fill is joined into the first of its runs: that run keeps its
// formatting and receives the whole reference, the other runs lose the reference's text (and
// keep the rest of theirs). Nothing else changes: the parts keep every other byte, the other
// entries are copied as they are. `outputPath` may be the template itself.
//
// Throws BuildError: Stage::Template when the template cannot be opened or read, Stage::Save
// when the copy cannot be written.
//
// In an edition with blocks (EditionFormat::Logic) the parts are those its builds fill, and block
// tags split over runs are joined too.
TemplateRepair repairSplitReferences(const QString &templatePath, const QString &outputPath,
                                     const ReferenceNames &names,
                                     EditionFormat format = EditionFormat::Plain);
