#pragma once

#include <QSet>
#include <QString>

// Findings repeat themselves: a reference mistyped the same way in many paragraphs gives the
// same reference, message and often the same paragraph text each time. Texts passed through
// one SharedTexts share one string when they are equal, so that hundreds of thousands of
// findings cost memory only for what differs between them. It keeps the first few thousand
// distinct texts it sees, so that a template of texts all different costs no more than before.
class SharedTexts
{
public:
    void share(QString &text)
    {
        const auto found = m_texts.constFind(text);
        if (found != m_texts.cend())
            text = *found;
        else if (m_texts.size() < MostKept)
            m_texts.insert(text);
    }

private:
    static constexpr qsizetype MostKept = 4096;
    QSet<QString> m_texts;
};
