#pragma once

#include "core/base/EditionLocale.h"
#include "core/base/NameValueList.h"
#include "core/checker/TemplateFinding.h"
#include "core/checker/TemplateReferences.h"
#include "core/engine/OutputKind.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The names blocks may read: the edition's questions and answer lists, and with answers (a project,
// a table row) every answer's name, each row field's name without its row ("itemdescription" for
// "itemdescription.2") and the groups.
class BlockNames
{
public:
    explicit BlockNames(const KnownNames &names, const NameValueList *answers = nullptr,
                        const EditionLocale &locale = {});

    bool knows(const QString &name) const;
    bool hasAnswers() const { return m_answers.has_value(); }
    // Why the answers give `group` no rows; nothing when they give it a number of rows.
    std::optional<QString> groupProblem(const QString &group) const;

private:
    QSet<QString> m_known; // lowered code unit by code unit
    std::optional<NameValueList> m_answers;
    EditionLocale m_locale;
};

// The findings of the blocks of one text: a text template, or one office part's XML (`part`
// names it). Problems that stop a build (BlockTag, UnbalancedBlock, BlockPlacement,
// UnreadableTemplate), names of conditions nothing defines (UnknownName; inside [#each] only when
// there are answers to know the row fields by), and with answers every [#each] of a name they give
// no rows (NoGroup).
QList<TemplateFinding> blockFindings(const QString &text, OutputKind kind, const QString &part,
                                     const BlockNames &names, const EditionLocale &locale);

// The findings of an edition without blocks: every "[#if", "[#each" or "[#end" of `paragraph`
// stays in the document as written (NeedsBlocks).
QList<TemplateFinding> tagsNeedingBlocks(QStringView paragraph, const QString &part, int line);

// The lines or paragraphs (by number) that stand inside an [#each] block of the text, where names
// are row fields.
QSet<int> placesInsideRows(const QString &text, OutputKind kind, const EditionLocale &locale);
