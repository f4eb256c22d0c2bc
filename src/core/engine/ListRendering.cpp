/*
 * Turns a reference's modifiers into a kind of list and writes the answer into the text as that
 * list. Word and slide lists are built in the office renderer's document tree, while text and HTML
 * lists are made as a string first and then put in place of the reference. Both ways change the
 * text in place and report back through one record.
 */
#include "core/engine/ListRendering.h"

#include "core/base/TextUtil.h"
#include "core/engine/OfficeListRenderer.h"
#include "core/engine/TextListRendering.h"

namespace {

ListRendering replaceByList(const QString &reference, const QString &list, QString &text)
{
    ListRendering rendering;
    rendering.listStarts = replaceEveryOccurrence(text, reference, list);
    rendering.listLength = list.size();
    // Without an occurrence of the reference the text stays as it was, although the length is
    // still filled in.
    rendering.changed = !rendering.listStarts.isEmpty();
    return rendering;
}

} // namespace

ListKind listKindOfItem(const QString &item)
{
    const QString trimmed = trimControl(item);
    if (trimmed.compare(u"bullet-list", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"list", Qt::CaseInsensitive) == 0)
        return ListKind::Bulleted;
    if (trimmed.compare(u"number-list", Qt::CaseInsensitive) == 0)
        return ListKind::Numbered;
    return ListKind::None;
}

ListKind listKindOf(const QStringList &modifiers)
{
    for (const QString &item : modifiers) {
        if (const ListKind kind = listKindOfItem(item); kind != ListKind::None)
            return kind;
    }
    return ListKind::None;
}

ListRendering addAnswerAsList(OfficeListRenderer &office, OutputKind kind, const QString &reference,
                              const QString &listText, bool numbered, QString &text)
{
    ListRendering rendering;
    // The office cases set just the changed flag, so their record carries no list positions.
    switch (kind) {
    case okDOCX:
        rendering.changed = office.addAnswerAsListDocx(reference, listText, numbered, text);
        break;
    case okPPTX:
        rendering.changed = office.addAnswerAsListPptx(reference, listText, numbered, text);
        break;
    case okTXT:
        rendering = replaceByList(reference, textList(listText, numbered), text);
        break;
    case okHTML:
        rendering = replaceByList(reference, htmlList(listText, numbered), text);
        break;
    }
    return rendering;
}
