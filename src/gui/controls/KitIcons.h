#pragma once

#include <QIcon>
#include <QString>

// The program's own icons, by name ("new", "open", "save", "build", "support", "faq",
// "tutorials", "previous", "next", "view", "finish"; the document kinds "txt", "html", "docx",
// "pptx"; the message kinds "information", "warning", "question", "error"; and the small
// controls' "close" and "dropdown"): 32 x 32 SVG drawings, sharp at any pixel density.
QIcon kitIcon(const QString &name);
