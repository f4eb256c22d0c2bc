#pragma once

#include "core/base/EditionFormat.h"
#include "core/base/NameValueList.h"
#include "core/builders/TemplateFiller.h"

#include <memory>

class PreparedAnswers;
class TemplateEngine;

// The filler of one build: the engine fills every part from the same answers, prepared (and the
// answer lists read) at the first part, so that a failure to read the lists is the build's own
// error, and reused for the others. One filler per build: the next build reads the lists again.
//
// In an edition with blocks (EditionFormat::Logic) each text first has its blocks resolved from the
// answers (core/logic), with tags and references split over runs joined in office parts; the
// engine then fills the references of what is left, as in every edition. The copies of repeated
// rows draw on the build's SubstitutionBudget, which grants them sixteen times the answers of the
// rows besides sixteen times the template.
TemplateFiller engineFiller(TemplateEngine &engine, NameValueList answers,
                            EditionFormat format = EditionFormat::Plain);

// The same for answers already prepared, for instance with lists shared by many builds.
TemplateFiller engineFiller(TemplateEngine &engine, std::shared_ptr<const PreparedAnswers> prepared,
                            EditionFormat format = EditionFormat::Plain);
