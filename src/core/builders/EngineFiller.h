#pragma once

#include "core/base/NameValueList.h"
#include "core/builders/TemplateFiller.h"

#include <memory>

class PreparedAnswers;
class TemplateEngine;

// The filler of one build: the engine fills every part from the same answers, prepared (and the
// answer lists read) at the first part, so that a failure to read the lists is the build's own
// error, and reused for the others. One filler per build: the next build reads the lists again.
TemplateFiller EngineFiller(TemplateEngine &engine, NameValueList answers);

// The same for answers already prepared, for instance with lists shared by many builds.
TemplateFiller EngineFiller(TemplateEngine &engine, std::shared_ptr<const PreparedAnswers> prepared);
