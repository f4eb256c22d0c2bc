#pragma once

#include "core/engine/OutputKind.h"

#include <QString>

#include <functional>

// Fills one template text (a whole text template, or one XML part of an office package) in
// place for the kind of document being built. The window and pelko-build hand in the template
// engine with the answers; it throws PelkoError when it cannot fill the text.
using TemplateFiller = std::function<void(QString &text, OutputKind kind)>;
