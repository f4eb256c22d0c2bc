/*
 * Turns template text into a list of block tags, and that list into a tree of nested blocks.
 * findBlockTags() scans one text and appends a BlockTag for each tag it can read, with its
 * condition already parsed; what it cannot read goes to `problems` and yields no tag.
 * makeBlockTree() then pairs the tags with a stack of open blocks and refers to them by index, so
 * a tree fits just the tag list it was made from. Both can go on after a fault, so one call may
 * report several.
 */
#include "core/logic/BlockTags.h"

#include "core/base/TextUtil.h"

namespace {

constexpr qsizetype LongestQuotedTag = 60;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

std::optional<TagKind> keywordKind(QStringView word)
{
    // The views point at string literals, which live as long as the program, so they stay valid in
    // a static list. Whole words are compared: "ELSE" matches, "elseif" does not.
    static const QList<std::pair<QStringView, TagKind>> keywords{
        {u"if", TagKind::If},   {u"elif", TagKind::Elif}, {u"else", TagKind::Else},
        {u"end", TagKind::End}, {u"each", TagKind::Each}, {u"index", TagKind::Index},
    };
    for (const auto &[keyword, kind] : keywords) {
        if (word.compare(keyword, Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

QString keywordOf(TagKind kind)
{
    switch (kind) {
    case TagKind::If:
        return QStringLiteral("[#if]");
    case TagKind::Elif:
        return QStringLiteral("[#elif]");
    case TagKind::Else:
        return QStringLiteral("[#else]");
    case TagKind::End:
        return QStringLiteral("[#end]");
    case TagKind::Each:
        return QStringLiteral("[#each]");
    case TagKind::Index:
        return QStringLiteral("[#index]");
    }
    return QString();
}

} // namespace

bool mayHoldBlockTags(QStringView text)
{
    // The bound is tested first because "[" may be the last character. "[#1]" gives true as well,
    // though findBlockTags() takes it for text, so true is no promise of a tag.
    for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[', open + 1)) {
        if (open + 1 < text.size() && text.at(open + 1) == u'#')
            return true;
    }
    return false;
}

QString quotedTag(const BlockTag &tag)
{
    QString quoted = tag.text;
    // A tag of 61 characters becomes its first 59 and the ellipsis: 60 in all, 62 with the
    // quotation marks.
    if (quoted.size() > LongestQuotedTag)
        quoted = quoted.left(LongestQuotedTag - 1) + u'…';
    return u'"' + quoted + u'"';
}

void findBlockTags(QStringView text, const EditionLocale &locale, QList<BlockTag> &tags,
                   QList<TagProblem> &problems, ConditionCache *conditions)
{
    // Each `continue` below, also inside the switch, returns here without appending a tag, and the
    // search resumes one character further on. In "[#if a [#end]" the condition fails at the inner
    // "[", but "[#end]" is still found as a tag of its own.
    for (qsizetype open = text.indexOf(u"[#"); open >= 0; open = text.indexOf(u"[#", open + 1)) {
        qsizetype at = open + 2;
        while (at < text.size() && isBlank(text.at(at)))
            ++at;
        if (at == text.size() || !text.at(at).isLetter())
            continue;
        const qsizetype wordStart = at;
        while (at < text.size() && text.at(at).isLetter())
            ++at;
        const QStringView word = text.mid(wordStart, at - wordStart);
        qsizetype close = at;
        // The first "]" ends the tag, even within a quoted text of a condition. Stopping at a line
        // break keeps a forgotten "]" from swallowing the lines that follow.
        while (close < text.size() && text.at(close) != u']' && !isLineBreak(text.at(close)))
            ++close;
        if (close == text.size() || text.at(close) != u']') {
            problems.append(
                {open, close,
                 QStringLiteral("\"%1\" is not closed: a \"]\" is missing before the end of its "
                                "line or paragraph.")
                     .arg(text.mid(open, std::min<qsizetype>(close - open, LongestQuotedTag)).toString())});
            continue;
        }
        BlockTag tag;
        tag.start = open;
        tag.stop = close + 1;
        tag.text = text.mid(open, tag.stop - open).toString();
        const QString quoted = quotedTag(tag);
        const std::optional<TagKind> kind = keywordKind(word);
        // The word holds letters alone, so what comes after it needs a test of its own: "[#if(a)]"
        // and "[#each2]" begin with a keyword but are refused, since a blank or the "]" must
        // follow.
        if (!kind || (at < close && !isBlank(text.at(at)))) {
            problems.append(
                {open, tag.stop,
                 QStringLiteral("%1 is no block tag: the tags are [#if], [#elif], [#else], [#end], "
                                "[#each] and [#index].")
                     .arg(quoted)});
            continue;
        }
        tag.kind = *kind;
        const qsizetype argumentStart = at;
        tag.argument = trimControl(text.mid(argumentStart, close - argumentStart).toString());
        switch (tag.kind) {
        case TagKind::If:
        case TagKind::Elif: {
            if (tag.argument.isEmpty()) {
                problems.append({open, tag.stop, QStringLiteral("%1 has no condition.").arg(quoted)});
                continue;
            }
            // The untrimmed text is parsed, not `argument`, so that error columns count from
            // argumentStart. It is also the cache key, which leaves out the locale: one cache
            // should serve calls with one locale, because literals are read while parsing.
            const QStringView conditionText = text.mid(argumentStart, close - argumentStart);
            if (conditions) {
                if (const auto known = conditions->constFind(conditionText.toString());
                    known != conditions->cend())
                    tag.condition = *known;
            }
            ConditionError error;
            if (!tag.condition) {
                // Failures are not cached, so a broken condition is parsed again in each tag that
                // holds it and `error` is filled every time.
                tag.condition = Condition::parse(conditionText, locale, &error);
                if (tag.condition && conditions)
                    conditions->insert(conditionText.toString(), tag.condition);
            }
            if (!tag.condition) {
                // The column within the condition counts from 0, the one shown counts from 1 at
                // the "[". In "[#if a b]" the condition starts at offset 4 and fails at its own
                // offset 3, the "b": 4 + 3 + 1 = 8.
                problems.append(
                    {open, tag.stop,
                     QStringLiteral("The condition of %1 cannot be read at column %2 of the tag: %3.")
                         .arg(quoted)
                         .arg(argumentStart - open + error.column + 1)
                         .arg(error.message)});
                continue;
            }
            break;
        }
        case TagKind::Each:
            if (tag.argument.isEmpty() || tag.argument.contains(u' ') || tag.argument.contains(u'\t')) {
                problems.append({open, tag.stop,
                                 QStringLiteral("%1 names no group: write the group's one name, as in "
                                                "[#each items].")
                                     .arg(quoted)});
                continue;
            }
            break;
        case TagKind::End:
            if (!tag.argument.isEmpty()) {
                const std::optional<TagKind> closes = keywordKind(tag.argument);
                // An unknown word gives an empty optional, which differs from both kinds, so
                // "[#end foo]" is refused here just like "[#end else]".
                if (closes != TagKind::If && closes != TagKind::Each) {
                    problems.append(
                        {open, tag.stop,
                         QStringLiteral("%1: only \"if\" or \"each\" may follow \"#end\".").arg(quoted)});
                    continue;
                }
                tag.closes = closes;
            }
            break;
        case TagKind::Else:
            if (!tag.argument.isEmpty()) {
                problems.append({open, tag.stop,
                                 QStringLiteral("%1: nothing may follow \"#else\"; a further condition is "
                                                "[#elif CONDITION].")
                                     .arg(quoted)});
                continue;
            }
            break;
        case TagKind::Index:
            if (!tag.argument.isEmpty()) {
                problems.append(
                    {open, tag.stop, QStringLiteral("%1: nothing may follow \"#index\".").arg(quoted)});
                continue;
            }
            break;
        }
        tags.append(std::move(tag));
        open = close; // the next tag starts after this one's "]"
    }
}

// A tag refused here keeps -1 in the per-tag lists. When the result is false, `tree` holds what
// was paired up to then.
bool makeBlockTree(const QList<BlockTag> &tags, BlockTree &tree, QList<TreeProblem> &problems)
{
    tree = BlockTree();
    tree.blockOfTag.fill(-1, tags.size());
    tree.indexBlock.fill(-1, tags.size());
    QList<int> open; // blocks not yet closed, innermost last
    // The caller's list may already hold problems, so success is measured against its size on
    // entry.
    const qsizetype problemsBefore = problems.size();
    for (int index = 0; index < tags.size(); ++index) {
        const BlockTag &tag = tags.at(index);
        switch (tag.kind) {
        case TagKind::If:
        case TagKind::Each: {
            Block block;
            block.kind = tag.kind == TagKind::If ? Block::Kind::If : Block::Kind::Each;
            block.tags.append(index);
            block.parent = open.isEmpty() ? -1 : open.last();
            block.depth = open.size() + 1;
            if (block.depth > MostBlockDepth) {
                // The 33rd level ends the walk at once: later tags are not checked, and the blocks
                // still open are not reported as unclosed.
                problems.append(
                    {index, QStringLiteral("Blocks nest more than %1 deep here.").arg(MostBlockDepth)});
                return false;
            }
            const int number = int(tree.blocks.size());
            // From here on the block is known by its index. References into the list would not
            // survive its growth, so parents, children and the stack hold numbers.
            tree.blocks.append(block);
            if (block.parent < 0)
                tree.topLevel.append(number);
            else
                tree.blocks[block.parent].children.append(number);
            tree.blockOfTag[index] = number;
            open.append(number);
            break;
        }
        case TagKind::Elif:
        case TagKind::Else: {
            const QString keyword = keywordOf(tag.kind);
            // Just the innermost open block counts: an [#else] directly inside an [#each] is
            // refused even when an [#if] surrounds that [#each].
            if (open.isEmpty() || tree.blocks.at(open.last()).kind != Block::Kind::If) {
                problems.append({index, QStringLiteral("%1 stands outside [#if] ... [#end].").arg(keyword)});
                break;
            }
            Block &block = tree.blocks[open.last()];
            // Nothing but [#end] can join a block after its [#else], so a look at the last tag
            // catches both faults.
            if (tags.at(block.tags.last()).kind == TagKind::Else) {
                problems.append(
                    {index,
                     tag.kind == TagKind::Else
                         ? QStringLiteral("A second [#else] in one [#if] block.")
                         : QStringLiteral("[#elif] after [#else]: the [#else] comes last in its block.")});
                break;
            }
            block.tags.append(index);
            tree.blockOfTag[index] = open.last();
            break;
        }
        case TagKind::End: {
            if (open.isEmpty()) {
                problems.append({index, QStringLiteral("This [#end] closes no block."), true});
                break;
            }
            Block &block = tree.blocks[open.last()];
            const TagKind opened = tags.at(block.tags.first()).kind;
            // A mismatch leaves the block open. "[#if a] ... [#end each]" with no further [#end]
            // therefore gives two problems: this one and the unclosed block.
            if (tag.closes && *tag.closes != opened) {
                problems.append({index,
                                 QStringLiteral("This tag closes %1, but the block open here is %2.")
                                     .arg(keywordOf(*tag.closes), keywordOf(opened)),
                                 true});
                break;
            }
            block.tags.append(index);
            tree.blockOfTag[index] = open.last();
            open.removeLast();
            break;
        }
        case TagKind::Index: {
            // Climbs from the innermost open block until an [#each] is found. The parents of an
            // open block are open too, so a closed [#each] is not met on the way.
            int each = open.isEmpty() ? -1 : open.last();
            while (each >= 0 && tree.blocks.at(each).kind != Block::Kind::Each)
                each = tree.blocks.at(each).parent;
            if (each < 0) {
                problems.append({index, QStringLiteral("[#index] stands outside [#each] ... [#end].")});
                break;
            }
            // This may be an [#if] inside the [#each]; `each` served for the check alone.
            tree.indexBlock[index] = open.last();
            break;
        }
        }
    }
    // What is left on the stack was not closed; the outermost block is reported first.
    for (const int block : open)
        problems.append({tree.blocks.at(block).tags.first(),
                         QStringLiteral("This block is never closed: its [#end] is missing."), true});
    return problems.size() == problemsBefore;
}
