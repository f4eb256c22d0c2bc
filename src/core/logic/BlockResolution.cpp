/*
 * Lays out the blocks of a text as nested regions of positions, then walks them to write the
 * resolved text. arrange() builds the regions and refuses overlapping ones; it must succeed before
 * measure() or resolve() is called. Those two share one walk and differ only in the output they
 * feed, so with the same answers they choose the same branches and rows. resolveRegion and
 * resolveBlock call each other, one level of nesting at a time. The layout keeps pointers to the
 * tags and the tree, which must outlive it.
 */
#include "core/logic/BlockResolution.h"

#include "core/base/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool isRowCount(const QString &answer, const EditionLocale &locale)
{
    const QString trimmed = trimControl(answer);
    if (trimmed.isEmpty())
        return false;
    // Plain digits count whatever their length, even beyond 64 bits, and without asking the
    // locale.
    if (std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    const std::optional<double> number = locale.readNumber(trimmed);
    return number && *number >= 0 && std::floor(*number) == *number;
}

qint64 groupRows(const BlockAnswers &answers, QStringView group, const RowScope *rows)
{
    // The group's own name is read in the rows around it, so an inner group can have another count
    // in each outer row: in row 2, "parts" reads "parts.2" if that has an answer.
    const std::optional<QString> answer = answers.answer(nameInRows(answers, group, rows));
    if (!answer || !isRowCount(*answer, answers.locale()))
        return 0;
    const QString trimmed = trimControl(*answer);
    bool ok = false;
    const qint64 count = trimmed.toLongLong(&ok);
    if (ok)
        return count;
    // Beyond 64 bits, or written with decimals: a count no budget would allow anyway.
    const double number = answers.locale().readNumber(trimmed).value_or(0);
    // Converting a double beyond the range of qint64 is undefined, so large values become the
    // maximum first; the bound lies a little below 2^63, about 9.22e18.
    return number > 9.0e18 ? std::numeric_limits<qint64>::max() : qint64(number);
}

// All branches are made first, then blocks and single tags are placed in them, and last each
// region is sorted and checked. When a problem is returned, `layout` is left partly filled.
std::optional<TreeProblem> BlockLayout::arrange(const QList<BlockTag> &tags, const BlockTree &tree,
                                                QList<TagCut> cuts, qsizetype textSize, BlockLayout &layout)
{
    layout = BlockLayout();
    layout.m_tags = &tags;
    layout.m_tree = &tree;
    layout.m_cuts = std::move(cuts);
    const QList<TagCut> &cut = layout.m_cuts;
    layout.m_top = {0, textSize, {}};
    layout.m_branches.resize(tree.blocks.size());
    for (int block = 0; block < tree.blocks.size(); ++block) {
        const QList<int> &blockTags = tree.blocks.at(block).tags;
        // A block has one branch fewer than tags: an opening, an else and a closing tag give two.
        // Two boundaries may touch, which makes an empty branch.
        for (int branch = 0; branch + 1 < blockTags.size(); ++branch) {
            const TagCut &from = cut.at(blockTags.at(branch));
            const TagCut &to = cut.at(blockTags.at(branch + 1));
            if (to.boundaryStart < from.boundaryEnd)
                return TreeProblem{blockTags.at(branch + 1),
                                   QStringLiteral("This tag stands where its block cannot end.")};
            layout.m_branches[block].append({from.boundaryEnd, to.boundaryStart, {}});
        }
    }
    // The region that holds a stretch: the innermost branch of `block` or the blocks around it.
    const auto regionFor = [&](int block, qsizetype start, qsizetype end) -> Region * {
        // A stretch that fits no branch of its block climbs outwards, at last to the whole text.
        // That is right for a tag erased outside its own block; where the stretch cuts across a
        // block's edge instead, the overlap shows in the order check. The pointers returned stay
        // valid because no branch is added from here on.
        for (; block >= 0; block = tree.blocks.at(block).parent) {
            for (Region &branch : layout.m_branches[block]) {
                if (branch.start <= start && end <= branch.end)
                    return &branch;
            }
        }
        if (start >= 0 && end <= textSize)
            return &layout.m_top;
        return nullptr;
    };
    const QString misplaced =
        QStringLiteral("This tag stands where the block around it cannot hold it: the two blocks overlap.");
    for (int block = 0; block < tree.blocks.size(); ++block) {
        const QList<int> &blockTags = tree.blocks.at(block).tags;
        // The block is one item in the region around it, from the start of its first tag to the
        // end of its last.
        const Item item{Item::Kind::Block, cut.at(blockTags.first()).boundaryStart,
                        cut.at(blockTags.last()).boundaryEnd, block};
        Region *region = regionFor(tree.blocks.at(block).parent, item.start, item.end);
        if (!region)
            return TreeProblem{blockTags.first(), misplaced};
        region->items.append(item);
    }
    for (int tag = 0; tag < tags.size(); ++tag) {
        const TagCut &tagCut = cut.at(tag);
        if (tags.at(tag).kind == TagKind::Index) {
            Region *region = regionFor(tree.indexBlock.at(tag), tagCut.boundaryStart, tagCut.boundaryEnd);
            if (!region)
                return TreeProblem{tag, misplaced};
            region->items.append({Item::Kind::Index, tagCut.boundaryStart, tagCut.boundaryEnd, tag});
        } else if (tagCut.eraseStart >= 0) {
            Region *region = regionFor(tree.blockOfTag.at(tag), tagCut.eraseStart, tagCut.eraseEnd);
            if (!region)
                return TreeProblem{tag, misplaced};
            region->items.append({Item::Kind::Erase, tagCut.eraseStart, tagCut.eraseEnd, tag});
        }
    }
    // Within each region the items follow one another without overlapping.
    const auto tagOf = [&](const Item &item) {
        return item.kind == Item::Kind::Block ? tree.blocks.at(item.index).tags.first() : item.index;
    };
    const auto order = [&](Region &region) -> std::optional<TreeProblem> {
        std::stable_sort(region.items.begin(), region.items.end(), [](const Item &left, const Item &right) {
            // At equal starts the shorter item comes first. An empty item at 5 and one from 5 to 9
            // then pass the check below; the other way round, 5 would be less than 9 and count as
            // an overlap.
            return left.start < right.start || (left.start == right.start && left.end < right.end);
        });
        for (qsizetype i = 1; i < region.items.size(); ++i) {
            if (region.items.at(i).start < region.items.at(i - 1).end)
                return TreeProblem{tagOf(region.items.at(i)), misplaced};
        }
        return std::nullopt;
    };
    if (const auto problem = order(layout.m_top))
        return problem;
    for (QList<Region> &branches : layout.m_branches) {
        for (Region &branch : branches) {
            if (const auto problem = order(branch))
                return problem;
        }
    }
    return std::nullopt;
}

namespace {

// Adds up lengths instead of writing. A row number counts as 20 characters, the longest a qint64
// can be with its sign, so it is never counted too short. Dropped stretches add nothing, as drop()
// is inherited.
class Measure : public BlockOutput
{
public:
    void appendSource(qsizetype from, qsizetype to, const CopyPlace &) override { size += to - from; }
    void appendRowNumber(qint64, qsizetype, qsizetype, const CopyPlace &) override { size += 20; }
    qsizetype size = 0;
};

} // namespace

qsizetype BlockLayout::measure(const BlockAnswers &answers, const CopyBudget &budget) const
{
    Measure measure;
    resolveRegion(m_top, answers, budget, measure, CopyPlace{});
    return measure.size;
}

void BlockLayout::resolve(const BlockAnswers &answers, const CopyBudget &budget, BlockOutput &output) const
{
    resolveRegion(m_top, answers, budget, output, CopyPlace{});
}

void BlockLayout::resolveRegion(const Region &region, const BlockAnswers &answers, const CopyBudget &budget,
                                BlockOutput &output, const CopyPlace &place) const
{
    CopyPlace here = place;
    qsizetype at = region.start;
    const auto appendUpTo = [&](qsizetype end) {
        // An empty stretch is not sent, so newRow stays set for the first one that has text.
        if (end > at) {
            output.appendSource(at, end, here);
            here.newRow = false;
        }
    };
    for (const Item &item : region.items) {
        appendUpTo(item.start);
        switch (item.kind) {
        case Item::Kind::Erase:
            break;
        case Item::Kind::Index:
            // Outside any repeated row the number written is 0.
            output.appendRowNumber(here.rows ? here.rows->row : 0, item.start, item.end, here);
            here.newRow = false;
            break;
        case Item::Kind::Block:
            resolveBlock(item.index, answers, budget, output, here);
            here.newRow = false;
            break;
        }
        // Moving past the item is what leaves the tags out, and it is all that erasing takes.
        at = std::max(at, item.end);
    }
    appendUpTo(region.end);
}

void BlockLayout::resolveBlock(int blockIndex, const BlockAnswers &answers, const CopyBudget &budget,
                               BlockOutput &output, const CopyPlace &place) const
{
    const Block &block = m_tree->blocks.at(blockIndex);
    const QList<Region> &branches = m_branches.at(blockIndex);
    const BlockTag &opening = m_tags->at(block.tags.first());
    if (block.kind == Block::Kind::If) {
        int chosen = -1;
        for (int branch = 0; branch < branches.size() && chosen < 0; ++branch) {
            const BlockTag &tag = m_tags->at(block.tags.at(branch));
            // Branch k is opened by tag k. Else is tested first, so no condition is read for it,
            // and the search ends at the first branch that holds. With none true and no else,
            // `chosen` stays -1 and all branches are dropped.
            if (tag.kind == TagKind::Else || tag.condition->isTrue(answers, place.rows))
                chosen = branch;
        }
        for (int branch = 0; branch < branches.size(); ++branch) {
            if (branch == chosen)
                resolveRegion(branches.at(branch), answers, budget, output, place);
            else
                output.drop(branches.at(branch).start, branches.at(branch).end);
        }
        return;
    }
    const qint64 rows = groupRows(answers, opening.argument, place.rows);
    const Region &content = branches.first();
    if (rows <= 0) {
        output.drop(content.start, content.end);
        return;
    }
    // What one copy costs is known before it is made: a block that would copy past the budget stops
    // at once, however many rows it asks for.
    const qsizetype copySize = RowCopyCost + (content.end - content.start);
    for (qint64 row = 1; row <= rows; ++row) {
        // Spent before the copy is made, so when the budget throws, this row has written nothing.
        budget(copySize, opening.text);
        // The scope lives only for this turn of the loop and links to the rows around it; an
        // output must not keep the pointer after its call returns.
        const RowScope scope{place.rows, row};
        CopyPlace inRow;
        inRow.rows = &scope;
        // The first inner row is still a repeat when the outer row is a second or later copy.
        inRow.repeated = place.repeated || row > 1;
        inRow.newRow = true;
        resolveRegion(content, answers, budget, output, inRow);
    }
}
