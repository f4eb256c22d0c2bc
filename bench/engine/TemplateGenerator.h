#pragma once

#include <QString>
#include <QStringList>

// Large XML-like templates for timing the engine: Word-style paragraphs of filler text with
// references to a fixed set of variables spread evenly through the text.
struct GeneratedTemplate {
    QString text;
    QStringList answers; // name=value lines, as the answers list holds them
    int references = 0;
};

// About `size` characters (all ASCII, so as many bytes), one reference per `spacing` characters,
// the references going round the `variables` in turn.
GeneratedTemplate generateTemplate(qsizetype size, int variables, qsizetype spacing = 1000);
