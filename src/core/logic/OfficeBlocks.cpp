/*
 * Builds the blocks in one XML part of an office document: finds tags in the paragraphs' text,
 * decides what each cuts out, and writes the part again with its branches and row copies.
 * resolveOfficeBlocks joins split tags, lets Planner make a BlockLayout, has the layout drive
 * OfficeOutput, and mends the structure where needed. Positions are either in a paragraph's text
 * or raw in the XML, and pieces map the first to the second. Raw positions hold for one state of
 * the XML, so an edit calls for a new outline. checkOfficeBlocks just plans and reports.
 */
#include "core/logic/OfficeBlocks.h"

#include "core/base/FreshMemory.h"
#include "core/base/PelkoError.h"
#include "core/base/TextUtil.h"
#include "core/logic/BlockTags.h"
#include "core/logic/OfficeOutline.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

using Name = OfficeOutline::Name;
using Element = OfficeOutline::Element;
using Paragraph = OfficeOutline::Paragraph;
using Piece = OfficeOutline::Piece;

// Control characters and the no-break space count as blank, so a paragraph that holds these beside
// its tags is still one of nothing but tags.
bool isBlank(QChar c)
{
    return c.unicode() <= 32 || c == u'\u00A0';
}

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u']';
}

// ---- Joining what a word processor split ----

struct Edit {
    // The offset is raw, in the XML before any edit of the same list. A length of 0 makes an
    // insertion, an empty text a removal.
    qsizetype offset = 0;
    qsizetype length = 0;
    QString text;
};

// The text with every edit made. At one offset insertions come before what is taken out there;
// an insertion inside a stretch taken out goes with it, and stretches taken out may overlap.
QString applied(const QString &xml, QList<Edit> edits)
{
    // The sort must be stable: two insertions at one offset keep the order in which they were
    // listed.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &left, const Edit &right) {
        return left.offset < right.offset ||
               (left.offset == right.offset && left.length == 0 && right.length > 0);
    });
    QString result;
    qsizetype size = xml.size();
    for (const Edit &edit : edits)
        size += edit.text.size() - edit.length;
    // Removals that overlap are subtracted twice in the estimate, which may take it below zero.
    result.reserve(std::max<qsizetype>(size, 0));
    qsizetype copied = 0;
    for (const Edit &edit : edits) {
        // The edit starts inside a stretch already taken out. A removal that reaches further
        // extends the stretch: taking [1,4) and [3,5) out of "abcdef" moves `copied` from 4 to 5
        // and leaves "af". An insertion here is dropped.
        if (edit.offset < copied) {
            if (edit.offset + edit.length > copied && edit.text.isEmpty())
                copied = edit.offset + edit.length;
            continue;
        }
        result += QStringView(xml).mid(copied, edit.offset - copied);
        result += edit.text;
        copied = edit.offset + edit.length;
    }
    result += QStringView(xml).mid(copied);
    return result;
}

// The piece that holds the character at `position` of the paragraph's text.
qsizetype pieceAt(const Paragraph &paragraph, qsizetype position)
{
    // Finds the last piece that starts at or before the position, by binary search, so the pieces
    // must be in text order. The result is -1 when no piece with text is found, which callers have
    // to check.
    const auto after =
        std::upper_bound(paragraph.pieces.cbegin(), paragraph.pieces.cend(), position,
                         [](qsizetype at, const Piece &piece) { return at < piece.textStart; });
    qsizetype index = after - paragraph.pieces.cbegin() - 1;
    // Empty pieces hold nothing.
    while (index >= 0 && paragraph.pieces.at(index).textLength == 0)
        --index;
    return index;
}

// Whether a "[" at `open` of the text starts a tag or a reference to a known name.
bool startsJoinable(QStringView text, qsizetype open, const KnownReference &known)
{
    // "[#", blanks and a letter are enough for a tag, whether or not the tag can be read later.
    // Otherwise the name must end at a blank or "]" before another "[" and be known in lower case.
    // With no `known` function, just tags are joined.
    qsizetype at = open + 1;
    if (at < text.size() && text.at(at) == u'#') {
        ++at;
        while (at < text.size() && (text.at(at) == u' ' || text.at(at) == u'\t'))
            ++at;
        return at < text.size() && text.at(at).isLetter();
    }
    qsizetype end = at;
    while (end < text.size() && !isSeparator(text.at(end)) && text.at(end) != u'[')
        ++end;
    if (end == at || end == text.size() || text.at(end) == u'[')
        return false;
    return known && known(lowerEachCodeUnit(text.mid(at, end - at)));
}

} // namespace

namespace {

// Joins what is split in the part `outline` was read from.
int joinIn(QString &xml, const OfficeOutline *outline, bool word, const KnownReference &known,
           QList<JoinedSplit> *joinedSplits)
{
    QList<Edit> edits;
    QSet<int> spaceKept;
    int joined = 0;
    for (const Paragraph &paragraph : outline->paragraphs()) {
        if (paragraph.pieces.size() < 2)
            continue;
        const QString &text = paragraph.text;
        for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[', open + 1)) {
            if (!startsJoinable(text, open, known))
                continue;
            const qsizetype close = text.indexOf(u']', open + 1);
            // With no "]" behind this "[", there is none behind a later one either.
            if (close < 0)
                break;
            const qsizetype first = pieceAt(paragraph, open);
            const qsizetype last = pieceAt(paragraph, close);
            // A tag that lies within one piece is whole already.
            if (first < 0 || last <= first)
                continue;
            // One piece of character data among those touched leaves the tag split as it is.
            // Planner then reports it when a build meets it.
            bool takesApart = true;
            for (qsizetype piece = first; piece <= last && takesApart; ++piece)
                takesApart = !paragraph.pieces.at(piece).characterData;
            if (!takesApart)
                continue;
            const Piece &lastPiece = paragraph.pieces.at(last);
            // The raw position just behind the "]". It comes from the outline because a character
            // of the text may take several in the XML, as "&amp;" does.
            const qsizetype lastTaken = outline->rawPosition(lastPiece, close + 1 - lastPiece.textStart, xml);
            QString moved;
            for (qsizetype piece = first + 1; piece < last; ++piece) {
                const Piece &middle = paragraph.pieces.at(piece);
                // The raw XML is moved, not the decoded text, so escaped characters stay escaped.
                moved += QStringView(xml).mid(middle.rawStart, middle.rawEnd - middle.rawStart);
                edits.append({middle.rawStart, middle.rawEnd - middle.rawStart, QString()});
            }
            moved += QStringView(xml).mid(lastPiece.rawStart, lastTaken - lastPiece.rawStart);
            edits.append({paragraph.pieces.at(first).rawEnd, 0, moved});
            edits.append({lastPiece.rawStart, lastTaken - lastPiece.rawStart, QString()});
            // Word drops blanks at the ends of a text element unless told to keep them.
            const qsizetype restStart = close + 1;
            const qsizetype restEnd = lastPiece.textStart + lastPiece.textLength;
            if (word && restStart < restEnd && text.at(restStart).unicode() <= 32 && !lastPiece.keepsSpace &&
                !spaceKept.contains(lastPiece.element)) {
                // The attribute goes right behind the element's name, as in "<w:t". The set keeps
                // it from being added twice when one element ends one tag and takes part in
                // another, since a repeated attribute is not well-formed XML.
                const Element &element = outline->elements().at(lastPiece.element);
                edits.append(
                    {element.start + 1 + element.nameLength, 0, QStringLiteral(" xml:space=\"preserve\"")});
                spaceKept.insert(lastPiece.element);
            }
            ++joined;
            if (joinedSplits)
                joinedSplits->append(
                    {paragraph.number, paragraph.text, open, close + 1, int(last - first + 1)});
            // The search goes on behind the "]", so a "[" inside the stretch just joined is not
            // looked at again.
            open = close;
        }
    }
    // The edits were gathered against the unchanged text and are made in one go, so no offset
    // shifts under a later one.
    if (joined > 0)
        xml = applied(xml, edits);
    return joined;
}

} // namespace

// Works on the part by itself, without building blocks. A part that is no readable XML is left as
// it was and counts as 0 joins.
int joinSplitReferences(QString &xml, bool word, const KnownReference &known,
                        QList<JoinedSplit> *joinedSplits)
{
    if (!xml.contains(u'['))
        return 0;
    const std::optional<OfficeOutline> outline = OfficeOutline::read(xml);
    if (!outline)
        return 0;
    return joinIn(xml, &*outline, word, known, joinedSplits);
}

namespace {

// ---- Where blocks stand ----

enum class Level { Inline, Paragraphs, Rows };

// Where a tag stands. Sites run parallel to the planner's tags, so one index serves both. The raw
// positions stay 0 when no piece holds the tag.
struct Site {
    int paragraph = -1; // in the outline
    qsizetype rawStart = 0;
    qsizetype rawEnd = 0;
};

// Climbs from the paragraph to the nearest container that has a wording, so a paragraph in a table
// cell of the body is said to be in the cell.
QString placeOf(const OfficeOutline &outline, int paragraph)
{
    const QList<Element> &elements = outline.elements();
    for (int index = elements.at(outline.paragraphs().at(paragraph).element).parent; index >= 0;
         index = elements.at(index).parent) {
        switch (elements.at(index).name) {
        case Name::Cell:
            return QStringLiteral("in a table cell");
        case Name::Body:
            return QStringLiteral("in the body");
        case Name::BlockContainer:
            return QStringLiteral("in a text box, header, footer or note");
        case Name::TextBody:
            return QStringLiteral("in a shape's text");
        default:
            break;
        }
    }
    return QStringLiteral("in the part");
}

// Finds the tags of a part and works out the cut each one makes. findTags must run first and once,
// as it appends to the lists; plan then checks them and fills `tree`, `layout`, `erasedIn` and
// `removed`. These hold a usable plan just when plan returns true; otherwise `problems` says what
// stands in the way.
class Planner
{
public:
    Planner(const QString &xml, const OfficeOutline &outline, const EditionLocale &locale)
        : m_xml(xml)
        , m_outline(outline)
        , m_locale(locale)
    {
    }

    QList<BlockTag> tags;
    QList<Site> sites;
    BlockTree tree;
    BlockLayout layout;
    QList<LogicProblem> problems;
    // Text elements whose tags are erased, and which must now keep their blanks.
    QSet<int> erasedIn;
    QList<std::pair<qsizetype, qsizetype>> removed; // paragraphs and rows taken out whole

    void findTags()
    {
        const QList<Paragraph> &paragraphs = m_outline.paragraphs();
        for (int index = 0; index < paragraphs.size(); ++index) {
            const Paragraph &paragraph = paragraphs.at(index);
            if (!mayHoldBlockTags(paragraph.text))
                continue;
            QList<TagProblem> tagProblems;
            // findBlockTags appends to the shared list, so this index marks where the current
            // paragraph's tags begin. They still lack a place and a site.
            const qsizetype before = tags.size();
            findBlockTags(paragraph.text, m_locale, tags, tagProblems, &m_conditions);
            for (const TagProblem &problem : tagProblems)
                problems.append(
                    problemAt(index, problem.start, problem.stop, LogicProblem::Kind::Tag, problem.message));
            for (qsizetype tag = before; tag < tags.size(); ++tag) {
                BlockTag &blockTag = tags[tag];
                blockTag.place = paragraph.number;
                const qsizetype first = pieceAt(paragraph, blockTag.start);
                // The stop lies one behind the tag's last character, so the character before it
                // decides which piece the tag ends in. The raw end is then measured from that
                // piece.
                const qsizetype last = pieceAt(paragraph, blockTag.stop - 1);
                Site site;
                site.paragraph = index;
                if (first >= 0 && last >= 0) {
                    const Piece &a = paragraph.pieces.at(first);
                    const Piece &b = paragraph.pieces.at(last);
                    site.rawStart = m_outline.rawPosition(a, blockTag.start - a.textStart, m_xml);
                    site.rawEnd = m_outline.rawPosition(b, blockTag.stop - b.textStart, m_xml);
                }
                // One entry is added for every tag, like the sites, so the three lists stay in
                // step.
                m_split.append(first != last);
                sites.append(site);
            }
        }
    }

    // Each stage needs what the one before it made, so the first stage with problems ends the
    // work. Within a stage the problems are gathered together, which lets a check show several at
    // once. `checking` lets tags pass that are still split over runs, since a build joins what it
    // can before it plans.
    bool plan(bool checking)
    {
        if (!problems.isEmpty())
            return false;
        if (!checking) {
            for (int tag = 0; tag < tags.size(); ++tag) {
                if (m_split.at(tag))
                    problems.append(
                        problemAtTag(tag, LogicProblem::Kind::Tag,
                                     QStringLiteral("%1 is typed in several runs written in a form "
                                                    "that cannot be joined; retype it in one go.")
                                         .arg(quotedTag(tags.at(tag)))));
            }
            if (!problems.isEmpty())
                return false;
        }
        QList<TreeProblem> treeProblems;
        if (!makeBlockTree(tags, tree, treeProblems)) {
            for (const TreeProblem &problem : treeProblems)
                problems.append(problemAtTag(
                    problem.tag,
                    problem.unbalanced ? LogicProblem::Kind::Unbalanced : LogicProblem::Kind::Tag,
                    quotedTag(tags.at(problem.tag)) + QStringLiteral(": ") + problem.message));
            return false;
        }
        m_levels.resize(tree.blocks.size());
        // The entry stays -1 for a tag whose block is not over rows. makeCuts reads this to tell
        // row tags from the others.
        m_rowOfTag.fill(-1, tags.size());
        for (int block = 0; block < tree.blocks.size(); ++block)
            classify(block);
        // classify gives a refused block no level, so no cuts may be made from the levels while a
        // problem is open.
        if (!problems.isEmpty())
            return false;
        QList<TagCut> cuts = makeCuts();
        if (!problems.isEmpty())
            return false;
        if (const std::optional<TreeProblem> problem =
                BlockLayout::arrange(tags, tree, std::move(cuts), m_xml.size(), layout)) {
            problems.append(
                problemAtTag(problem->tag, LogicProblem::Kind::Placement,
                             quotedTag(tags.at(problem->tag)) + QStringLiteral(": ") + problem->message));
            return false;
        }
        return true;
    }

private:
    LogicProblem problemAt(int paragraph, qsizetype start, qsizetype stop, LogicProblem::Kind kind,
                           const QString &message) const
    {
        const Paragraph &at = m_outline.paragraphs().at(paragraph);
        LogicProblem problem;
        problem.kind = kind;
        problem.place = at.number;
        problem.placeText = at.text;
        problem.start = start;
        problem.stop = stop;
        problem.tag = at.text.mid(start, stop - start);
        problem.message = message;
        return problem;
    }

    LogicProblem problemAtTag(int tag, LogicProblem::Kind kind, const QString &message) const
    {
        return problemAt(sites.at(tag).paragraph, tags.at(tag).start, tags.at(tag).stop, kind, message);
    }

    const Element &elementOf(int paragraph) const
    {
        return m_outline.elements().at(m_outline.paragraphs().at(paragraph).element);
    }

    // The tables and rows around a paragraph, innermost first.
    QList<std::pair<int, int>> tablesAround(int paragraph) const
    {
        // Climbing outward, the row last passed is the one that belongs to the next table met. For
        // a nested table the list holds the inner table with its row, then the outer table with
        // the row around the inner one.
        QList<std::pair<int, int>> around;
        const QList<Element> &elements = m_outline.elements();
        int row = -1;
        for (int index = elementOf(paragraph).parent; index >= 0; index = elements.at(index).parent) {
            if (elements.at(index).name == Name::Row)
                row = index;
            else if (elements.at(index).name == Name::Table && row >= 0)
                around.append({index, row});
        }
        return around;
    }

    // The tags of the paragraph, in order.
    const QList<int> &tagsOf(int paragraph)
    {
        // The index is built at the first call, from the finished list of sites, so no tag may be
        // added after that.
        if (m_tagsOfParagraph.isEmpty()) {
            for (int tag = 0; tag < sites.size(); ++tag)
                m_tagsOfParagraph[sites.at(tag).paragraph].append(tag);
        }
        return m_tagsOfParagraph[paragraph];
    }

    // Whether the paragraph holds anything but the given tags and blanks (text, pictures, tabs,
    // [#index]) in the text before `beforeOf` (a position of its text) or after `afterOf`.
    bool holdsTextBetween(int paragraph, qsizetype from, qsizetype to, const QList<int> &ignored) const
    {
        // `ignored` must be in text order, as the loop ends at the first tag that starts at or
        // behind `to`. With an empty list, other tags count as text too.
        const QString &text = m_outline.paragraphs().at(paragraph).text;
        qsizetype at = from;
        for (const int tag : ignored) {
            const qsizetype start = tags.at(tag).start;
            if (start >= to)
                break;
            for (; at < std::min(start, to); ++at) {
                if (!isBlank(text.at(at)))
                    return true;
            }
            at = std::max(at, tags.at(tag).stop);
        }
        for (; at < to; ++at) {
            if (!isBlank(text.at(at)))
                return true;
        }
        return false;
    }

    // Nothing but tags of blocks (not [#index]) and blanks, no object, no section settings.
    bool holdsOnlyTags(int paragraph)
    {
        const Paragraph &at = m_outline.paragraphs().at(paragraph);
        if (at.firstObject >= 0 || at.holdsSection)
            return false;
        QList<int> blockTags;
        // A row number leaves text behind, so its paragraph is content and must stay. A blank
        // paragraph without tags passes this loop and counts as holding nothing else.
        for (const int tag : tagsOf(paragraph)) {
            if (tags.at(tag).kind == TagKind::Index)
                return false;
            blockTags.append(tag);
        }
        return !holdsTextBetween(paragraph, 0, at.text.size(), blockTags);
    }

    bool rowHoldsOnlyTags(int row)
    {
        // The answer is kept because several tags may ask about the same row, and finding it means
        // looking at each paragraph inside, nested tables included. Blank cells do not stop a row
        // from counting, so a tag in one cell and nothing in the others is enough.
        if (const auto known = m_tagOnlyRows.constFind(row); known != m_tagOnlyRows.cend())
            return *known;
        const Element &element = m_outline.elements().at(row);
        const auto [first, last] = m_outline.paragraphsIn(element.start, element.end);
        bool only = true;
        for (qsizetype paragraph = first; paragraph < last && only; ++paragraph)
            only = holdsOnlyTags(int(paragraph));
        m_tagOnlyRows.insert(row, only);
        return only;
    }

    void refuse(int block, const QString &why)
    {
        // The message names the block's first and last tag with their places, while the problem
        // itself is pinned to the first.
        const QList<int> &blockTags = tree.blocks.at(block).tags;
        const int first = blockTags.first();
        const int last = blockTags.last();
        const auto where = [&](int tag) {
            const int number = tags.at(tag).place;
            return (number > 0 ? QStringLiteral("paragraph %1, ").arg(number) : QString()) +
                   placeOf(m_outline, sites.at(tag).paragraph);
        };
        problems.append(problemAtTag(
            first, LogicProblem::Kind::Placement,
            QStringLiteral("%1 (%2) and %3 (%4) cannot be built: %5")
                .arg(quotedTag(tags.at(first)), where(first), quotedTag(tags.at(last)), where(last), why)));
    }

    void classify(int block)
    {
        // Tries the narrowest reach first: one paragraph, then paragraphs under one parent, then
        // rows of one table. The order matters, since tags within one cell also share a table and
        // would otherwise take whole rows with them.
        const QList<int> &blockTags = tree.blocks.at(block).tags;
        const int firstParagraph = sites.at(blockTags.first()).paragraph;
        if (std::all_of(blockTags.cbegin(), blockTags.cend(),
                        [&](int tag) { return sites.at(tag).paragraph == firstParagraph; })) {
            m_levels[block] = Level::Inline;
            return;
        }
        const int parent = elementOf(firstParagraph).parent;
        if (std::all_of(blockTags.cbegin(), blockTags.cend(),
                        [&](int tag) { return elementOf(sites.at(tag).paragraph).parent == parent; })) {
            m_levels[block] = Level::Paragraphs;
            return;
        }
        // The innermost table whose cells hold every tag.
        const QList<std::pair<int, int>> first = tablesAround(firstParagraph);
        // A table counts when each tag of the block lies somewhere in it. Tags may be nested
        // deeper, in a table inside a cell, so the tables around each tag are searched for this
        // one, and the row noted is the row of this table.
        for (const auto &[table, row] : first) {
            QList<int> rows;
            for (const int tag : blockTags) {
                int found = -1;
                for (const auto &[otherTable, otherRow] : tablesAround(sites.at(tag).paragraph)) {
                    if (otherTable == table)
                        found = otherRow;
                }
                if (found < 0)
                    break;
                rows.append(found);
            }
            // The loop above broke off at a tag outside this table, so the next table outward is
            // tried.
            if (rows.size() != blockTags.size())
                continue;
            m_levels[block] = Level::Rows;
            for (int i = 0; i < blockTags.size(); ++i)
                m_rowOfTag[blockTags.at(i)] = rows.at(i);
            return;
        }
        refuse(block,
               QStringLiteral("a block's tags stand in one paragraph, in paragraphs of one parent (the "
                              "body, a cell, a text box, a shape), or in cells of one table."));
    }

    // Each tag's cut: what it takes out, where its branches begin and end.
    QList<TagCut> makeCuts()
    {
        const QList<Element> &elements = m_outline.elements();
        QList<TagCut> cuts(tags.size());
        QList<bool> cut(tags.size(), false);
        // Rows of nothing but tags go whole; so do paragraphs of nothing but tags outside them.
        std::map<qsizetype, std::pair<int, QList<int>>> units; // by start: the element, its tags
        // The rows are gathered before any tag is assigned, because tags of other blocks inside
        // such a row must go with it too.
        for (int tag = 0; tag < tags.size(); ++tag) {
            const int row = m_rowOfTag.at(tag);
            if (row >= 0 && rowHoldsOnlyTags(row))
                units[elements.at(row).start].first = row;
        }
        QList<int> rowUnits; // the rows that go whole: few in any part
        for (const auto &[start, unit] : units)
            rowUnits.append(unit.first);
        // With nested tables a row that goes whole may lie in another that does. The outermost
        // wins, so that the tags inside share out one stretch instead of two that overlap.
        const auto rowUnitAround = [&](qsizetype position) -> int {
            int outermost = -1;
            for (const int row : rowUnits) {
                if (elements.at(row).start <= position && position < elements.at(row).end &&
                    (outermost < 0 || elements.at(row).start < elements.at(outermost).start))
                    outermost = row;
            }
            return outermost;
        };
        QSet<int> paragraphUnits;
        for (int tag = 0; tag < tags.size(); ++tag) {
            const int paragraph = sites.at(tag).paragraph;
            const Element &element = elementOf(paragraph);
            if (const int row = rowUnits.isEmpty() ? -1 : rowUnitAround(element.start); row >= 0) {
                units[elements.at(row).start].second.append(tag);
                continue;
            }
            // The first tag of the paragraph has made the unit, and this one joins it.
            if (paragraphUnits.contains(paragraph)) {
                units[element.start].second.append(tag);
                continue;
            }
            const QList<int> &inParagraph = tagsOf(paragraph);
            // A tag that marks rows may stand in a row with other content. Its paragraph must stay
            // then, as the cell keeps it, and the tag alone is erased below.
            const bool rowTagInContentRow = std::any_of(inParagraph.cbegin(), inParagraph.cend(),
                                                        [&](int other) { return m_rowOfTag.at(other) >= 0; });
            if (!rowTagInContentRow && holdsOnlyTags(paragraph)) {
                paragraphUnits.insert(paragraph);
                units[element.start] = {m_outline.paragraphs().at(paragraph).element, {tag}};
            }
        }
        for (const auto &[start, unit] : units) {
            const Element &element = elements.at(unit.first);
            QList<int> members = unit.second;
            // The unit's whole range is shared out among its tags, leaving no gap. A paragraph at
            // 100 to 180 with tags at 120 and 140 gives the cuts 100 to 140 and 140 to 180. A row
            // inside an outer unit has no members here, since the outer one took its tags.
            std::sort(members.begin(), members.end(), [&](int left, int right) {
                return sites.at(left).rawStart < sites.at(right).rawStart;
            });
            for (int i = 0; i < members.size(); ++i) {
                TagCut &tagCut = cuts[members.at(i)];
                tagCut.boundaryStart = i == 0 ? element.start : sites.at(members.at(i)).rawStart;
                tagCut.boundaryEnd =
                    i + 1 == members.size() ? element.end : sites.at(members.at(i + 1)).rawStart;
                cut[members.at(i)] = true;
            }
            removed.append({element.start, element.end});
        }
        // What is left are tags among other content. By default a tag takes out itself alone, and
        // the branches meet at its two ends.
        for (int tag = 0; tag < tags.size(); ++tag) {
            if (cut.at(tag))
                continue;
            const Site &site = sites.at(tag);
            TagCut &tagCut = cuts[tag];
            tagCut.boundaryStart = site.rawStart;
            tagCut.boundaryEnd = site.rawEnd;
            noteErased(tag);
            if (tags.at(tag).kind == TagKind::Index)
                continue;
            const int block = tree.blockOfTag.at(tag);
            const QList<int> &blockTags = tree.blocks.at(block).tags;
            const bool opening = blockTags.first() == tag;
            const bool closing = blockTags.last() == tag;
            const Element &paragraph = elementOf(site.paragraph);
            // Parts the two jobs of a tag: its own text is erased where it stands, while the
            // branch begins or ends at `boundary`, the edge of a paragraph or row. The boundary
            // has no width, so nothing else is lost there.
            const auto erase = [&](qsizetype boundary) {
                tagCut.eraseStart = site.rawStart;
                tagCut.eraseEnd = site.rawEnd;
                tagCut.boundaryStart = boundary;
                tagCut.boundaryEnd = boundary;
            };
            switch (m_levels.at(block)) {
            case Level::Inline:
                // The condition then covers the paragraph itself, and a false one leaves no empty
                // paragraph behind. Tags between the opening and the closing one keep their own
                // positions as boundaries.
                if ((opening || closing) && fillsParagraph(block))
                    erase(opening ? paragraph.start : paragraph.end);
                break;
            case Level::Paragraphs: {
                const QString &text = m_outline.paragraphs().at(site.paragraph).text;
                const Paragraph &at = m_outline.paragraphs().at(site.paragraph);
                // Two tags of one block in a paragraph of text would both claim it for a branch,
                // and it can go with just one.
                const int ofBlock =
                    int(std::count_if(tagsOf(site.paragraph).cbegin(), tagsOf(site.paragraph).cend(),
                                      [&](int other) { return tree.blockOfTag.at(other) == block; }));
                if (ofBlock > 1) {
                    refuse(block, QStringLiteral("two of its tags stand in one paragraph of other text."));
                    break;
                }
                // Nothing is ignored here, so a tag of another block beside this one counts as
                // text. Objects are compared by raw position.
                const bool before = holdsTextBetween(site.paragraph, 0, tags.at(tag).start, {}) ||
                                    (at.firstObject >= 0 && at.firstObject < site.rawStart);
                const bool after = holdsTextBetween(site.paragraph, tags.at(tag).stop, text.size(), {}) ||
                                   (at.lastObject >= 0 && at.lastObject >= site.rawEnd);
                if (before && after) {
                    refuse(block,
                           QStringLiteral("%1 stands inside its paragraph's text; put it at the start or "
                                          "the end of the paragraph, or in a paragraph of its own.")
                               .arg(quotedTag(tags.at(tag))));
                    break;
                }
                // The paragraph goes with the text it holds: before the tag, or after it.
                erase(after && !before
                          ? paragraph.start
                          : (before ? paragraph.end : (closing ? paragraph.start : paragraph.end)));
                break;
            }
            case Level::Rows: {
                const Element &row = elements.at(m_rowOfTag.at(tag));
                // The first and last tag can claim their row for the block. With the opening tag
                // in a row's first cell and the closing one in its last, the block covers that
                // row. A tag between them would have to split a row of content.
                if (!opening && !closing) {
                    refuse(block,
                           QStringLiteral("%1 stands in a row of other text; in a block over table rows it "
                                          "stands in a row of its own.")
                               .arg(quotedTag(tags.at(tag))));
                    break;
                }
                erase(opening ? row.start : row.end);
                break;
            }
            }
        }
        return cuts;
    }

    // An [#if] whose tags hold the whole of their paragraph's text between them.
    bool fillsParagraph(int block)
    {
        const Block &at = tree.blocks.at(block);
        if (at.kind != Block::Kind::If)
            return false;
        const int paragraph = sites.at(at.tags.first()).paragraph;
        const Paragraph &holder = m_outline.paragraphs().at(paragraph);
        if (holder.holdsSection)
            return false;
        const BlockTag &opening = tags.at(at.tags.first());
        const BlockTag &closing = tags.at(at.tags.last());
        // Text outside the tags would be lost along with the paragraph, so any of it keeps the
        // block within the line. The same goes for objects before the opening or behind the
        // closing tag.
        if (holdsTextBetween(paragraph, 0, opening.start, {}) ||
            holdsTextBetween(paragraph, closing.stop, holder.text.size(), {}))
            return false;
        if (holder.firstObject >= 0 && (holder.firstObject < sites.at(at.tags.first()).rawStart ||
                                        holder.lastObject >= sites.at(at.tags.last()).rawEnd))
            return false;
        return true;
    }

    void noteErased(int tag)
    {
        // With the tag gone, a blank that stood beside it may end up at the edge of its text
        // element: "[#if x] Dear" leaves " Dear". The element is noted here and gets its attribute
        // when the output is written.
        const Paragraph &paragraph = m_outline.paragraphs().at(sites.at(tag).paragraph);
        const qsizetype piece = pieceAt(paragraph, tags.at(tag).start);
        if (piece >= 0 && !paragraph.pieces.at(piece).keepsSpace &&
            m_outline.elements().at(paragraph.pieces.at(piece).element).word)
            erasedIn.insert(paragraph.pieces.at(piece).element);
    }

    const QString &m_xml;
    const OfficeOutline &m_outline;
    const EditionLocale &m_locale;
    QList<bool> m_split;
    ConditionCache m_conditions;
    QList<Level> m_levels;
    QList<int> m_rowOfTag; // per tag of a block over rows: its row in the table
    QHash<int, QList<int>> m_tagsOfParagraph;
    QHash<int, bool> m_tagOnlyRows;
};

// ---- Writing the resolved part ----

class OfficeOutput : public BlockOutput
{
public:
    OfficeOutput(const QString &xml, const OfficeOutline &outline, const BlockAnswers &answers,
                 CopyNumbers &numbers, const QSet<int> &keepSpace, qsizetype expectedSize)
        : m_xml(xml)
        , m_outline(outline)
        , m_answers(answers)
        , m_numbers(numbers)
    {
        // The references of rows grow by their row numbers; the engine then fills the text where it lies.
        m_out.reserve(expectedSize + expectedSize / 16 + 64);
        prepareBlockForWriting(m_out.data(), m_out.capacity() * qsizetype(sizeof(QChar)), BlockGrowth::Fixed);
        // The attribute is an insertion without width behind the element's name. It is listed with
        // the ids so that write can handle both in one pass.
        for (const int element : keepSpace)
            m_rewrites.append(
                {Rewrite::Kind::KeepSpace,
                 outline.elements().at(element).start + 1 + outline.elements().at(element).nameLength, 0});
        for (const OfficeOutline::IdValue &id : outline.ids()) {
            const Rewrite::Kind kind =
                id.kind == OfficeOutline::IdValue::Kind::Drawing    ? Rewrite::Kind::Drawing
                : id.kind == OfficeOutline::IdValue::Kind::Bookmark ? Rewrite::Kind::Bookmark
                                                                    : Rewrite::Kind::ParagraphId;
            m_rewrites.append({kind, id.start, id.end});
        }
        // write finds its first rewrite by binary search and goes on from there, so the list must
        // be in source order.
        std::sort(m_rewrites.begin(), m_rewrites.end(),
                  [](const Rewrite &left, const Rewrite &right) { return left.start < right.start; });
        m_keepSpace = keepSpace;
    }

    void appendSource(qsizetype from, qsizetype to, const CopyPlace &place) override
    {
        // The start and the end of a bookmark must keep a common id within one row's copy, while
        // the next copy needs another. Forgetting the old ids at each new row gives both.
        if (place.newRow)
            m_bookmarks.clear();
        moveTo(from);
        write(from, to, place);
        m_at = to;
    }

    void appendRowNumber(qint64 row, qsizetype from, qsizetype to, const CopyPlace &) override
    {
        // Moving to the tag's own place first puts the number into the run that held the tag, with
        // its formatting.
        moveTo(from);
        m_out += QString::number(row);
        m_at = to;
    }

    void drop(qsizetype from, qsizetype to) override
    {
        if (from >= to)
            return;
        // Noted so that the caller can tell afterwards whether the structure around the stretch
        // needs mending.
        m_dropped.append({from, to});
        // The section's settings stay, in a paragraph of their own.
        const auto [first, last] = m_outline.paragraphsIn(from, to);
        for (qsizetype index = first; index < last; ++index) {
            const Paragraph &paragraph = m_outline.paragraphs().at(index);
            if (!paragraph.holdsSection)
                continue;
            const Element &element = m_outline.elements().at(paragraph.element);
            // A paragraph that reaches beyond the stretch is not dropped as a whole, so it needs
            // no stand-alone copy.
            if (element.end > to)
                continue;
            moveTo(element.start);
            // Just the start tag, the properties and the end tag are written, so the section's
            // settings survive without the paragraph's text.
            m_out += QStringView(m_xml).mid(element.start, element.tagEnd - element.start);
            if (element.properties >= 0) {
                const Element &properties = m_outline.elements().at(element.properties);
                m_out += QStringView(m_xml).mid(properties.start, properties.end - properties.start);
            }
            m_out += QStringView(m_xml).mid(element.closeStart, element.end - element.closeStart);
            m_at = element.end;
        }
    }

    QString finish()
    {
        // Closes whatever is still open at the last position. The text is moved out, so the object
        // is of no use afterwards.
        moveTo(m_xml.size());
        return std::move(m_out);
    }

    const QList<std::pair<qsizetype, qsizetype>> &dropped() const { return m_dropped; }

private:
    struct Rewrite {
        enum class Kind { KeepSpace, Drawing, Bookmark, ParagraphId };
        Kind kind = Kind::KeepSpace;
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // Closes what is open at the last position written and opens what is open at `position`, so
    // that the stretch written next stands where it stood.
    void moveTo(qsizetype position)
    {
        if (position == m_at)
            return;
        const QList<int> &from = chainAt(m_at);
        const QList<int> &to = chainAt(position);
        // The elements that both places share stay open. Going from a text element in one
        // paragraph to the start of the next paragraph of the body closes text, run and paragraph,
        // and leaves the body alone.
        qsizetype common = 0;
        while (common < from.size() && common < to.size() && from.at(common) == to.at(common))
            ++common;
        for (qsizetype index = from.size() - 1; index >= common; --index) {
            m_out += u"</";
            m_out += m_outline.nameOf(from.at(index), m_xml);
            m_out += u'>';
        }
        for (qsizetype index = common; index < to.size(); ++index) {
            const int element = to.at(index);
            const Element &opened = m_outline.elements().at(element);
            const QStringView startTag = QStringView(m_xml).mid(opened.start, opened.tagEnd - opened.start);
            // An element opened here gets its start tag from this loop and not from write, so the
            // attribute has to be added in both places.
            if (m_keepSpace.contains(element)) {
                const qsizetype nameEnd = 1 + opened.nameLength;
                m_out += startTag.left(nameEnd);
                m_out += u" xml:space=\"preserve\"";
                m_out += startTag.mid(nameEnd);
            } else {
                m_out += startTag;
            }
            // A paragraph or run opened again keeps its formatting.
            const int properties = opened.properties;
            // The properties are copied when they end at or before the new position, since the
            // stretch to come will not bring them. If the position lies before them they follow
            // with the source, and if it lies inside them the loop opens them itself.
            const int inside = index + 1 < to.size() ? to.at(index + 1) : -1;
            if (properties >= 0 && properties != inside) {
                const Element &props = m_outline.elements().at(properties);
                if (props.end <= position)
                    m_out += QStringView(m_xml).mid(props.start, props.end - props.start);
            }
        }
        m_at = position;
    }

    // Copies of rows move between the same few places over and over.
    const QList<int> &chainAt(qsizetype position)
    {
        auto found = m_chains.find(position);
        if (found == m_chains.end())
            found = m_chains.insert(position, m_outline.chainAt(position));
        return *found;
    }

    void write(qsizetype from, qsizetype to, const CopyPlace &place)
    {
        const QStringView xml(m_xml);
        // Starts at the first rewrite at or behind `from`, so one that lies before the stretch is
        // not applied to it.
        auto rewrite = std::lower_bound(m_rewrites.cbegin(), m_rewrites.cend(), from,
                                        [](const Rewrite &r, qsizetype at) { return r.start < at; });
        qsizetype at = from;
        for (; rewrite != m_rewrites.cend() && rewrite->start < to; ++rewrite) {
            // Ids change in repeated stretches alone; elsewhere they keep their values, so that
            // what refers to them still fits. An id that the stretch would cut off is left as it
            // is.
            if (rewrite->kind != Rewrite::Kind::KeepSpace && (!place.repeated || rewrite->end > to))
                continue;
            // The text up to the rewrite goes through the row's scope, which resolves references
            // to the row being copied.
            appendRowReferences(m_out, xml.mid(at, rewrite->start - at), m_answers, place.rows);
            at = rewrite->start;
            switch (rewrite->kind) {
            case Rewrite::Kind::KeepSpace:
                m_out += u" xml:space=\"preserve\"";
                break;
            case Rewrite::Kind::Drawing:
                m_out += QString::number(m_numbers.next++);
                at = rewrite->end;
                break;
            case Rewrite::Kind::Bookmark: {
                // The first place that carries an old id in this copy draws a new number, and
                // later ones look it up. An old id of 4 at both ends of a bookmark thus becomes
                // one new number twice.
                const QString old = xml.mid(rewrite->start, rewrite->end - rewrite->start).toString();
                auto found = m_bookmarks.find(old);
                if (found == m_bookmarks.end())
                    found = m_bookmarks.insert(old, QString::number(m_numbers.next++));
                m_out += *found;
                at = rewrite->end;
                break;
            }
            case Rewrite::Kind::ParagraphId:
                // Eight upper-case hexadecimal digits with the top bit cleared: 43981 is written
                // as 0000ABCD.
                m_out += QStringLiteral("%1")
                             .arg(m_numbers.next++ & 0x7FFFFFFF, 8, 16, QLatin1Char('0'))
                             .toUpper();
                at = rewrite->end;
                break;
            }
        }
        appendRowReferences(m_out, xml.mid(at, to - at), m_answers, place.rows);
    }

    const QString &m_xml;
    const OfficeOutline &m_outline;
    const BlockAnswers &m_answers;
    CopyNumbers &m_numbers;
    QList<Rewrite> m_rewrites;
    QSet<int> m_keepSpace;
    QHash<QString, QString> m_bookmarks; // within one row's copy
    QHash<qsizetype, QList<int>> m_chains;
    QString m_out;
    qsizetype m_at = 0;
    QList<std::pair<qsizetype, qsizetype>> m_dropped;
};

bool isBlankSpace(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

// Whether taking out [from, to) of the part can leave what mendStructure mends: a cell, a text
// body or a note without a paragraph, a table without rows, two tables that touch, a body that
// ends in a table. Most blocks are paragraphs of the body between paragraphs, which leave none.
bool mayNeedMending(QStringView xml, const OfficeOutline &outline, qsizetype from, qsizetype to)
{
    const QList<Element> &elements = outline.elements();
    const int container = outline.elementAt(from);
    // Without a container to judge by, the answer is yes. A needless mending costs time, a missed
    // one leaves a broken part.
    if (container < 0)
        return true;
    const Name name = elements.at(container).name;
    if (name == Name::Cell || name == Name::TextBody || name == Name::BlockContainer || name == Name::Table)
        return true;
    if (name != Name::Body)
        return false; // inside a paragraph
    // The elements are in order of their start, so the search goes straight to the first one in
    // the stretch. A table taken out of the body may have parted two others.
    const auto first =
        std::lower_bound(elements.cbegin(), elements.cend(), from,
                         [](const Element &element, qsizetype at) { return element.start < at; });
    for (auto element = first; element != elements.cend() && element->start < to; ++element) {
        if (element->name == Name::Table)
            return true;
    }
    // Looks past white space at the neighbours that will meet. A paragraph taken out between
    // "</w:tbl>" and "<w:tbl" makes two tables touch; before the section settings or the end of
    // the body it leaves a table last.
    qsizetype before = from;
    while (before > 0 && isBlankSpace(xml.at(before - 1)))
        --before;
    qsizetype after = to;
    while (after < xml.size() && isBlankSpace(xml.at(after)))
        ++after;
    const QStringView rest = xml.mid(after);
    return xml.left(before).endsWith(u"</w:tbl>") &&
           (rest.startsWith(u"<w:tbl") || rest.startsWith(u"<w:sectPr") || rest.startsWith(u"</w:body"));
}

// What a build must mend after taking paragraphs, rows or tables out.
void mendStructure(QString &xml, bool word)
{
    // Reads the part as it is after the build, since the offsets of the earlier outline no longer
    // fit.
    const std::optional<OfficeOutline> outline = OfficeOutline::read(xml);
    if (!outline)
        return;
    const QList<Element> &elements = outline->elements();
    const QString paragraph = word ? QStringLiteral("<w:p/>") : QStringLiteral("<a:p/>");
    QList<Edit> edits;
    QSet<int> removed;
    const auto hasChild = [&](int element, Name name) {
        for (int child = elements.at(element).firstChild; child >= 0;
             child = elements.at(child).nextSibling) {
            if (elements.at(child).name == name)
                return true;
        }
        return false;
    };
    // Tables without rows are dealt with first, because the second pass must treat them as gone
    // when it looks for neighbours and for a last paragraph.
    for (int index = 0; index < elements.size(); ++index) {
        const Element &element = elements.at(index);
        if (element.name != Name::Table || hasChild(index, Name::Row))
            continue;
        int gone = index;
        // Outside Word the table sits in a graphic frame, which would be left empty, so the
        // nearest frame goes with it.
        if (!word) {
            for (int around = element.parent; around >= 0; around = elements.at(around).parent) {
                if (elements.at(around).name == Name::GraphicFrame) {
                    gone = around;
                    break;
                }
            }
        }
        if (removed.contains(gone))
            continue;
        removed.insert(gone);
        edits.append({elements.at(gone).start, elements.at(gone).end - elements.at(gone).start, QString()});
    }
    const auto isBlock = [&](int element) {
        const Name name = elements.at(element).name;
        return !removed.contains(element) && (name == Name::Paragraph || name == Name::Table);
    };
    for (int index = 0; index < elements.size(); ++index) {
        const Element &element = elements.at(index);
        const bool holdsParagraphs = word ? (element.name == Name::Cell || element.name == Name::Body ||
                                             element.name == Name::BlockContainer)
                                          : element.name == Name::TextBody;
        // An element whose start tag is also its end, like "<w:tc/>", has no inside to put a
        // paragraph into.
        if (!holdsParagraphs || element.end == element.tagEnd)
            continue;
        int previous = -1;
        int last = -1;
        // Children that are removed or are neither paragraph nor table are passed over, so two
        // tables count as touching even when one that goes stood between them.
        for (int child = element.firstChild; child >= 0; child = elements.at(child).nextSibling) {
            if (!isBlock(child))
                continue;
            // Two tables that would touch keep a paragraph between them.
            if (previous >= 0 && elements.at(previous).name == Name::Table &&
                elements.at(child).name == Name::Table)
                edits.append({elements.at(child).start, 0, paragraph});
            previous = child;
            last = child;
        }
        // Every cell, text body and container ends with a paragraph: a Word body before its section
        // settings, the others at their end.
        if (last < 0)
            edits.append({element.name == Name::Body ? element.tagEnd : element.closeStart, 0, paragraph});
        else if (word && elements.at(last).name == Name::Table)
            edits.append({elements.at(last).end, 0, paragraph});
    }
    if (!edits.isEmpty())
        xml = applied(xml, edits);
}

} // namespace

// Replaces `xml` by the built part, or leaves it alone when it has no tags. Problems in the blocks
// end in an exception before anything is built, though split references may have been joined in
// `xml` by then.
void resolveOfficeBlocks(QString &xml, bool word, const BlockAnswers &answers, const CopyBudget &budget,
                         CopyNumbers &numbers, const KnownReference &known)
{
    if (!xml.contains(u'['))
        return;
    std::optional<OfficeOutline> outline = OfficeOutline::read(xml);
    if (!outline) {
        // Unreadable XML is an error just when the text may hold tags; otherwise there is nothing
        // to build and the part passes through.
        if (mayHoldBlockTags(xml))
            throw PelkoError(
                QStringLiteral("The part is no well-formed XML, so its blocks cannot be built."));
        return;
    }
    // A join shifts the positions behind it, so the outline is read anew before tags are placed by
    // it.
    if (joinIn(xml, &*outline, word, known, nullptr) > 0)
        outline = OfficeOutline::read(xml);
    // A tag joined from its runs reads "[#" in the part too.
    if (!outline || !mayHoldBlockTags(xml))
        return;
    Planner planner(xml, *outline, answers.locale());
    planner.findTags();
    if (planner.tags.isEmpty() && planner.problems.isEmpty())
        return;
    if (!planner.plan(false))
        throwFirstLogicProblem(planner.problems, true);
    // The budget goes to the measuring pass, ahead of any writing. resolve then gets spendNothing,
    // so the same copies are not charged twice. The size measured is what the output reserves.
    const qsizetype expected = planner.layout.measure(answers, budget);
    OfficeOutput output(xml, *outline, answers, numbers, planner.erasedIn, expected);
    planner.layout.resolve(answers, spendNothing, output);
    // What was taken out, stretches that touch taken as one.
    QList<std::pair<qsizetype, qsizetype>> taken = planner.removed + output.dropped();
    std::sort(taken.begin(), taken.end());
    bool mend = false;
    // Stretches have to be merged before they are judged, since the neighbours that matter are
    // those left in the end: [10,20) and [20,35) count as [10,35). Judged alone, the first would
    // see the second as a neighbour that stays. The first stretch that needs mending ends the
    // search.
    for (qsizetype index = 0; index < taken.size() && !mend;) {
        auto [from, to] = taken.at(index);
        for (++index; index < taken.size() && taken.at(index).first <= to; ++index)
            to = std::max(to, taken.at(index).second);
        mend = mayNeedMending(xml, *outline, from, to);
    }
    // Comes after the check above, which needs the old text and its offsets. The planner and the
    // output refer to `xml` too, so neither may be asked about the source from here on.
    xml = output.finish();
    if (mend)
        mendStructure(xml, word);
}

// Plans without building and leaves the part unchanged. `tags` may be null, and it is filled even
// when there are problems; an early return leaves it as it was.
QList<LogicProblem> checkOfficeBlocks(const QString &xml, const EditionLocale &locale, QList<BlockTag> *tags)
{
    // Nothing is joined here, so the "[" and "#" of a split tag may stand in separate runs and
    // miss the first test. A "#" anywhere is then reason enough to read the part.
    if (!mayHoldBlockTags(xml) && !xml.contains(u'#'))
        return {};
    const std::optional<OfficeOutline> outline = OfficeOutline::read(xml);
    if (!outline) {
        // A "#" alone may be something else, such as part of a character reference, so unreadable
        // XML without a clear tag is not reported.
        if (!mayHoldBlockTags(xml))
            return {};
        LogicProblem problem;
        problem.kind = LogicProblem::Kind::Unreadable;
        problem.message = QStringLiteral("The part is no well-formed XML, so its blocks cannot be built.");
        return {problem};
    }
    Planner planner(xml, *outline, locale);
    planner.findTags();
    if (!planner.tags.isEmpty() || !planner.problems.isEmpty())
        planner.plan(true);
    if (tags)
        *tags = planner.tags;
    return planner.problems;
}
