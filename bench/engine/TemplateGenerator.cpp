/*
 * Builds a synthetic Word-style text and the answers for its references. The position of a
 * variable modulo 4 decides its name, the form of its answer and the modifiers of its reference,
 * so the three switches have to change together. The generator first lists one answer per
 * variable, then adds paragraphs until the size is reached.
 */
#include "TemplateGenerator.h"

namespace {

// Every fourth variable is a number, every fourth a date, the rest text; their references
// carry the modifiers a real template would.
QString variableName(int index)
{
    switch (index % 4) {
    case 0:
        return QStringLiteral("numberofitems%1").arg(index);
    case 1:
        return QStringLiteral("datedue%1").arg(index);
    default:
        return QStringLiteral("clientfield%1").arg(index);
    }
}

QString answer(int index)
{
    switch (index % 4) {
    case 0:
        return QString::number(index * 3 + 0.25);
    case 1:
        // The first number stays within 1 to 12 and the second within 1 to 28, so as month and day
        // it is a real date: index 29 gives 6/2/2024.
        return QStringLiteral("%1/%2/2024").arg(index % 12 + 1).arg(index % 28 + 1);
    case 2:
        return QStringLiteral("answer number %1 & more").arg(index);
    default:
        // A backslash and an "n", not a line break: the answer has to stay on one line.
        return QStringLiteral("first line %1\\nsecond line").arg(index);
    }
}

QString reference(int index)
{
    const QString name = variableName(index);
    switch (index % 4) {
    case 0:
        return u'[' + name + QStringLiteral(" x2,decimal1]");
    case 1:
        return u'[' + name + QStringLiteral(" +1m,long]");
    case 2:
        return u'[' + name + QStringLiteral(" capwords]");
    default:
        return u'[' + name + u']';
    }
}

const QString Filler =
    QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                   "tempor incididunt ut labore et dolore magna aliqua. ");

} // namespace

GeneratedTemplate generateTemplate(qsizetype size, int variables, qsizetype spacing)
{
    GeneratedTemplate generated;
    for (int i = 0; i < variables; ++i)
        generated.answers.append(variableName(i) + u'=' + answer(i));
    generated.text.reserve(size + spacing);
    generated.text += QStringLiteral("<w:document><w:body>\n");
    qsizetype nextReference = spacing;
    while (generated.text.size() < size) {
        generated.text += QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">");
        generated.text += Filler;
        // The mark moves on from its last position, not from the end of the text, so rounding to
        // whole paragraphs doesn't add up. A paragraph takes at most one reference.
        if (generated.text.size() >= nextReference) {
            generated.text += reference(generated.references % variables);
            ++generated.references;
            nextReference += spacing;
        }
        generated.text += QStringLiteral("</w:t></w:r></w:p>\n");
    }
    generated.text += QStringLiteral("</w:body></w:document>\n");
    return generated;
}
