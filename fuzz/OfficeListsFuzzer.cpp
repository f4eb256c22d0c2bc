// The Word and PowerPoint list renderers on any part, reference and answer: no crash, and a part
// that was well-formed XML stays so when a list is written into it.
//
// Input: choice (bit 0: PowerPoint, bit 1: numbered), then fields: the part, the reference,
// the answer.

#include "FuzzInput.h"
#include "common/WellFormedXml.h"
#include "core/engine/AnswerEncoding.h"
#include "core/engine/OfficeListRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static OfficeListRenderer renderer;
    const FuzzInput input(data, size);
    const bool slide = input.choice & 1;
    const bool numbered = input.choice & 2;
    const QString part = input.text(0);
    // As the engine hands it over.
    const QString listText = prepareAnswerForOfficeX(input.text(2), slide ? okPPTX : okDOCX, true);
    QString text = part;
    const bool changed = slide ? renderer.addAnswerAsListPptx(input.text(1), listText, numbered, text)
                               : renderer.addAnswerAsListDocx(input.text(1), listText, numbered, text);
    if (!changed && text != part)
        FuzzFailure("the part changed although the renderer said it did not");
    if (changed && xml10Problem(part).isEmpty()) {
        const QString problem = xml10Problem(text);
        if (!problem.isEmpty())
            FuzzFailure("a list made a well-formed part ill-formed:", problem + u'\n' + text);
    }
    return 0;
}
