#pragma once

#include "core/base/EditionFormat.h"
#include "core/builders/PreparedDocument.h"
#include "core/builders/TemplateFiller.h"
#include "core/engine/OutputKind.h"

#include <QString>

#include <memory>
#include <optional>

// Reads the template of the given kind and fills it, with the builder that kind calls for: the
// parts an edition of `format` fills (OfficeBuild). `templateBytes`, when given, are the
// template's, read already. Throws BuildError (Stage::Template).
std::unique_ptr<PreparedDocument>
prepareDocument(const QString &templatePath, OutputKind kind, const TemplateFiller &filler,
                EditionFormat format = EditionFormat::Plain,
                const std::optional<QByteArray> &templateBytes = std::nullopt);
