#pragma once

#include "core/checker/TemplateFinding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

// The findings of one file: a template, the project, or the edition's answer lists.
struct FileFindings {
    QString file; // as the user named it, or its name in DIR/Templates
    QString path;
    QList<TemplateFinding> findings;
};

// Each finding as "file: place: kind: message", then its excerpt indented on the next line.
void printFindings(const QList<FileFindings> &files, QTextStream &stream);

// {"checked": [{"file", "path", "findings": N}...], "findings": [{"file", "kind", "part",
// "line" or "paragraph", "reference", "excerpt", "message"}...]}, as UTF-8.
QByteArray findingsJson(const QList<FileFindings> &files);

qsizetype countFindings(const QList<FileFindings> &files);
