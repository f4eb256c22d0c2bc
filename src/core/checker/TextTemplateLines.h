#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

// A text or HTML template (or document) read line by line: a line is the paragraph in which a
// reference must close.
struct TextTemplateLine {
    QStringView text; // without its line break
    int number = 0;   // counted from 1
    qsizetype offset = 0;
};

// Lines end at CR LF, LF or CR. `text` must outlive the lines.
QList<TextTemplateLine> textTemplateLines(const QString &text);

// The scripts and style sheets of an HTML text, where brackets belong to someone else
// ("items[i]"): a name nobody defines is no finding there.
class ScriptRanges
{
public:
    explicit ScriptRanges(const QString &html);
    bool contains(qsizetype position) const;

private:
    QList<std::pair<qsizetype, qsizetype>> m_ranges;
};
