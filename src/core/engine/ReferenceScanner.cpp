/*
 * Walks a text once to find and replace the references to one variable name, without rebuilding
 * the text at each replacement. The text is held as three stretches in order: the finished part,
 * the inserted text still being searched, and the rest of the source from an offset on. Positions
 * count from the start of the second stretch, so a found reference holds good only until the next
 * search or replacement. Callers ask for the next reference, then replace it, skip it or resume
 * after a list rendering, and at the end finish puts the stretches together.
 */
#include "core/engine/ReferenceScanner.h"

#include "core/base/TextUtil.h"
#include "core/engine/EveryReferenceScan.h"

ReferenceScanner::ReferenceScanner(const QString &text, const QString &loweredName, QString buffer)
    : m_pattern(u'[' + loweredName)
    , m_done(std::move(buffer))
    , m_source(text)
{
    // Emptying by resize keeps the memory of the buffer that was handed in, so it can be filled
    // again.
    m_done.resize(0);
}

qsizetype ReferenceScanner::remainingSize() const
{
    return m_pending.size() + m_source.size() - m_sourceOffset;
}

QChar ReferenceScanner::charAt(qsizetype position) const
{
    if (position < m_pending.size())
        return m_pending.at(position);
    // With 3 pending characters and a source offset of 10, position 5 is source index 10 + 5 - 3 =
    // 12. The position must lie below remainingSize().
    return m_source.at(m_sourceOffset + position - m_pending.size());
}

qsizetype ReferenceScanner::indexOf(QChar c, qsizetype from) const
{
    if (from < m_pending.size()) {
        const qsizetype found = m_pending.indexOf(c, from);
        if (found >= 0)
            return found;
        from = m_pending.size();
    }
    // Here the start is at or past the end of the pending text, so the source index cannot fall
    // before the offset. The result is turned back into a position by the reverse sum.
    const qsizetype found = m_source.indexOf(c, m_sourceOffset + from - m_pending.size());
    return found < 0 ? -1 : found - m_sourceOffset + m_pending.size();
}

QString ReferenceScanner::mid(qsizetype from, qsizetype to) const
{
    QString result;
    result.reserve(to - from);
    const qsizetype pendingSize = m_pending.size();
    // The range excludes its end and may cross from pending text into the source, so each side
    // adds its own share.
    if (from < pendingSize)
        result += QStringView(m_pending).mid(from, std::min(to, pendingSize) - from);
    if (to > pendingSize) {
        const qsizetype sourceFrom = m_sourceOffset + std::max(from, pendingSize) - pendingSize;
        result += QStringView(m_source).mid(sourceFrom, m_sourceOffset + to - pendingSize - sourceFrom);
    }
    return result;
}

// Compares code unit by code unit, each lowered on its own, so positions stay those of the text.
bool ReferenceScanner::patternAt(qsizetype position) const
{
    if (position + m_pattern.size() > remainingSize())
        return false;
    for (qsizetype i = 0; i < m_pattern.size(); ++i) {
        if (lowerCodeUnit(charAt(position + i)) != m_pattern.at(i))
            return false;
    }
    return true;
}

bool ReferenceScanner::insideInsertedText(qsizetype position, qsizetype separator)
{
    const qsizetype pendingSize = m_pending.size();
    // Text that came in with a value is not searched for this name again. If the name or its
    // separator runs on into the source, the reference is not wholly inserted and still counts.
    if (position < pendingSize)
        return position > 0 && separator < pendingSize;
    const qsizetype start = m_sourceOffset + position - pendingSize;
    // The search moves forward only, so lists that end before this bracket can be passed for good.
    // This relies on the lists being in ascending order.
    while (m_nextRenderedList < m_renderedLists.size() && m_renderedLists.at(m_nextRenderedList).end <= start)
        ++m_nextRenderedList;
    if (m_nextRenderedList == m_renderedLists.size())
        return false;
    const Region &list = m_renderedLists.at(m_nextRenderedList);
    return list.start < start && m_sourceOffset + separator - pendingSize < list.end;
}

void ReferenceScanner::flushPending()
{
    if (m_pending.isEmpty() || m_searchFrom < m_pending.size())
        return;
    m_done += m_pending;
    // Keeps the search at the same character: with 4 pending characters, position 6 becomes 2. The
    // finished part grows by the same 4, so positions in the whole text do not move.
    m_searchFrom -= m_pending.size();
    m_pending.clear();
}

std::optional<ReferenceScanner::Reference> ReferenceScanner::next()
{
    for (;;) {
        flushPending();
        const qsizetype start = indexOf(u'[', m_searchFrom);
        if (start < 0)
            return std::nullopt;
        // Moved on before the tests below, so that each continue makes progress.
        m_searchFrom = start + 1;
        if (!patternAt(start))
            continue;
        const qsizetype separator = start + m_pattern.size();
        // A later bracket would have even less room for the name, so the search can end here.
        if (separator >= remainingSize())
            return std::nullopt;
        if (insideInsertedText(start, separator))
            continue;
        if (!isReferenceSeparator(charAt(separator)))
            continue;
        const qsizetype close = indexOf(u']', start);
        // No later reference of this name can end either.
        if (close < 0)
            return std::nullopt;
        Reference reference;
        reference.start = start;
        reference.end = close;
        reference.text = mid(start, close + 1);
        // When nothing stands between separator and bracket the list stays empty; splitting an
        // empty string would give one empty item.
        if (close > separator + 1)
            reference.modifiers = mid(separator + 1, close).split(u',');
        return reference;
    }
}

void ReferenceScanner::skip(const Reference &reference)
{
    // Passes the opening bracket alone, so a reference nested among this one's modifiers can still
    // be found.
    m_searchFrom = reference.start + 1;
}

void ReferenceScanner::replace(const Reference &reference, const QString &value)
{
    // Room for the values to come: the text grows from pass to pass, and a buffer that is
    // reallocated on every pass costs fresh memory each time.
    const qsizetype needed = m_source.size() + value.size();
    if (!m_changed && m_done.capacity() < needed)
        m_done.reserve(needed + needed / 2);
    const qsizetype pendingSize = m_pending.size();
    if (reference.start < pendingSize) {
        m_done += QStringView(m_pending).left(reference.start);
        if (reference.end < pendingSize) {
            // What followed the reference in the pending text stays pending behind the new value.
            const QString rest = m_pending.mid(reference.end + 1);
            m_pending = value + rest;
        } else {
            // Starts in pending text but ends in the source. With 3 pending characters, offset 10
            // and end 5, the bracket is source index 12 and the offset becomes 13.
            m_sourceOffset += reference.end - pendingSize + 1;
            m_pending = value;
        }
    } else {
        // The pending text comes before the source, so it must be appended first.
        m_done += m_pending;
        const qsizetype startInSource = m_sourceOffset + reference.start - pendingSize;
        m_done += QStringView(m_source).mid(m_sourceOffset, startInSource - m_sourceOffset);
        m_sourceOffset += reference.end - pendingSize + 1;
        m_pending = value;
    }
    // The search resumes one character past the place of the reference, so a value that begins
    // with the same reference does not replace itself endlessly.
    m_searchFrom = 1;
    m_changed = true;
}

QString ReferenceScanner::currentText() const
{
    QString text;
    text.reserve(m_done.size() + remainingSize());
    text += m_done;
    text += m_pending;
    text += QStringView(m_source).mid(m_sourceOffset);
    return text;
}

qsizetype ReferenceScanner::positionInText(const Reference &reference) const
{
    // Matches an index into currentText(), and has to be asked before the reference is replaced.
    return m_done.size() + reference.start;
}

void ReferenceScanner::continueAfterRendering(const QString &renderedText, qsizetype referencePosition,
                                              const ListRendering &rendering)
{
    // The rendered text may be shorter than the old one, hence the limit. What lies before this
    // point counts as finished, and the scan restarts with nothing pending.
    const qsizetype resume = std::min(referencePosition + 1, renderedText.size());
    m_source = renderedText;
    m_done = renderedText.left(resume);
    m_sourceOffset = resume;
    m_pending.clear();
    m_searchFrom = 0;
    m_renderedLists.clear();
    m_nextRenderedList = 0;
    for (const qsizetype listStart : rendering.listStarts) {
        // Lists that end at or before the resume point cannot be met again. For resume 11, a list
        // of 6 starting at 4 ends at 10 and is left out.
        if (listStart + rendering.listLength > resume)
            m_renderedLists.append({listStart, listStart + rendering.listLength});
    }
    m_changed = true;
}

void ReferenceScanner::finish(QString &text, QString &buffer)
{
    // Without a change the text is left untouched and the buffer just goes back to the caller.
    if (!m_changed) {
        buffer = std::move(m_done);
        return;
    }
    m_done += m_pending;
    m_done += QStringView(m_source).mid(m_sourceOffset);
    // Dropping the source first leaves the old text unshared, so its memory can be lent on.
    m_source = QString();
    // The old text's memory becomes the buffer for a later pass, so it has to be moved out before
    // the new text takes its place.
    buffer = std::move(text);
    text = std::move(m_done);
    m_pending.clear();
    m_sourceOffset = 0;
    m_changed = false;
}
