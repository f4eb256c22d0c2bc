#include "core/engine/ListRendering.h"

#include "core/engine/OfficeListRendering.h"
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
