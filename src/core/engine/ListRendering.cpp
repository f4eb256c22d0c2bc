#include "core/engine/ListRendering.h"

#include "core/base/TextUtil.h"
#include "core/engine/OfficeListRenderer.h"
#include "core/engine/TextListRendering.h"

namespace {

ListRendering ReplaceByList(const QString &reference, const QString &list, QString &text)
{
    ListRendering rendering;
    rendering.listStarts = ReplaceEveryOccurrence(text, reference, list);
    rendering.listLength = list.size();
    rendering.changed = !rendering.listStarts.isEmpty();
    return rendering;
}

} // namespace

ListKind ListKindOfItem(const QString &item)
{
    const QString trimmed = TrimControl(item);
    if (trimmed.compare(u"bullet-list", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"list", Qt::CaseInsensitive) == 0)
        return ListKind::Bulleted;
    if (trimmed.compare(u"number-list", Qt::CaseInsensitive) == 0)
        return ListKind::Numbered;
    return ListKind::None;
}

ListKind ListKindOf(const QStringList &modifiers)
{
    for (const QString &item : modifiers) {
        if (const ListKind kind = ListKindOfItem(item); kind != ListKind::None)
            return kind;
    }
    return ListKind::None;
}

ListRendering AddAnswerAsList(OfficeListRenderer &office, TOutputKind kind, const QString &reference,
                              const QString &listText, bool numbered, QString &text)
{
    ListRendering rendering;
    switch (kind) {
    case okDOCX:
        rendering.changed = office.AddAnswerAsList_DOCX(reference, listText, numbered, text);
        break;
    case okPPTX:
        rendering.changed = office.AddAnswerAsList_PPTX(reference, listText, numbered, text);
        break;
    case okTXT:
        rendering = ReplaceByList(reference, TextList(listText, numbered), text);
        break;
    case okHTML:
        rendering = ReplaceByList(reference, HtmlList(listText, numbered), text);
        break;
    }
    return rendering;
}
