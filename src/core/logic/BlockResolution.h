#pragma once

#include "core/logic/BlockAnswers.h"
#include "core/logic/BlockTags.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// What a tag takes out of the text it stands in, and where the branches of its block begin and
// end. Branch k of a block runs from the boundary end of its tag k to the boundary start of tag
// k + 1. A tag whose text lies outside its boundary (a tag in a paragraph of other text, whose
// block begins at the paragraph's start or after its end) is erased where it stands.
struct TagCut {
    qsizetype boundaryStart = 0;
    qsizetype boundaryEnd = 0;
    qsizetype eraseStart = -1; // -1: the boundary takes the tag's text
    qsizetype eraseEnd = -1;
};

// The row a stretch of text is copied for.
struct CopyPlace {
    const RowScope *rows = nullptr; // innermost first; none outside [#each]
    bool repeated = false;          // a second or later copy of its text
    bool newRow = false;            // the first stretch of a row's copy
};

// Where resolved text goes: stretches of the source, and row numbers.
class BlockOutput
{
public:
    virtual ~BlockOutput() = default;
    virtual void appendSource(qsizetype from, qsizetype to, const CopyPlace &place) = 0;
    // In place of the [#index] tag that stands at [from, to).
    virtual void appendRowNumber(qint64 row, qsizetype from, qsizetype to, const CopyPlace &place) = 0;
    // A stretch that no branch keeps.
    virtual void drop(qsizetype from, qsizetype to)
    {
        Q_UNUSED(from)
        Q_UNUSED(to)
    }
};

// What the rows a build copies may cost: the amount in characters, and the tag that copies them.
// Throws to stop the build.
using CopyBudget = std::function<void(qsizetype amount, QStringView tag)>;

// Each row of a copy costs this much besides its characters, so that rows without text are no
// free loop.
inline constexpr qsizetype RowCopyCost = 16;

// For a resolution whose copies were spent when it was measured.
inline void spendNothing(qsizetype, QStringView)
{
}

// The number of rows of a group: its answer as a whole number of at least 0; 0 for no answer or
// for anything else (StrictBuild reports that).
qint64 groupRows(const BlockAnswers &answers, QStringView group, const RowScope *rows);
// Whether a group's answer is a whole number of rows.
bool isRowCount(const QString &answer, const EditionLocale &locale);

// The blocks of one text laid out: which stretches belong to which branch. The text itself is
// only ever named by positions.
class BlockLayout
{
public:
    // `cuts`: one per tag. Fails, with the tag at fault, when stretches overlap or a block does not
    // lie inside one branch of the block around it.
    static std::optional<TreeProblem> arrange(const QList<BlockTag> &tags, const BlockTree &tree,
                                              QList<TagCut> cuts, qsizetype textSize, BlockLayout &layout);

    // Writes the text with every block resolved. Throws what `budget` throws.
    void resolve(const BlockAnswers &answers, const CopyBudget &budget, BlockOutput &output) const;
    // About how long the resolved text is (without what rows add to their references), so that its
    // memory is had at once. The copies are spent from `budget` here, so that one past it stops
    // before anything is written; resolve() is then given a budget that spends nothing.
    qsizetype measure(const BlockAnswers &answers, const CopyBudget &budget) const;

private:
    struct Item {
        enum class Kind { Erase, Index, Block };
        Kind kind = Kind::Erase;
        qsizetype start = 0;
        qsizetype end = 0;
        int index = 0; // the tag, or the block
    };
    struct Region {
        qsizetype start = 0;
        qsizetype end = 0;
        QList<Item> items; // in order, not overlapping
    };

    void resolveRegion(const Region &region, const BlockAnswers &answers, const CopyBudget &budget,
                       BlockOutput &output, const CopyPlace &place) const;
    void resolveBlock(int block, const BlockAnswers &answers, const CopyBudget &budget, BlockOutput &output,
                      const CopyPlace &place) const;

    const QList<BlockTag> *m_tags = nullptr;
    const BlockTree *m_tree = nullptr;
    QList<TagCut> m_cuts;
    Region m_top;
    QList<QList<Region>> m_branches; // per block, per branch
};
