/*
 * Turns an exception caught during a build into a BuildError that carries its stage, the text to
 * show, a headline and a reason. The factories test for lack of memory first, the two template
 * ones then for an unusable answer, and whatever is left gets the stage's general message with the
 * reason from describeFailure.
 */
#include "core/builders/BuildError.h"

#include "core/base/AnswerError.h"

#include <new>
#include <optional>

namespace {

bool isOutOfMemory(const std::exception &failure)
{
    // The pointer form of the cast gives null for another type instead of throwing; classes
    // derived from bad_alloc match too.
    return dynamic_cast<const std::bad_alloc *>(&failure) != nullptr;
}

BuildError outOfMemory(BuildError::Stage stage)
{
    // notEnoughMemory() compares the headline with this very text, so the headline must stay
    // exactly this constant.
    return BuildError(stage, BuildMessage::NotEnoughMemory, BuildMessage::NotEnoughMemory, QString());
}

std::optional<BuildError> fromAnswer(const std::exception &failure)
{
    const auto *answer = dynamic_cast<const AnswerError *>(&failure);
    if (!answer)
        return std::nullopt;
    // The stage is fixed because only the two template factories call this.
    return BuildError(BuildError::Stage::Template,
                      BuildMessage::AnswerUnusable + QStringLiteral("\r\n\r\n") + answer->message(),
                      BuildMessage::AnswerUnusable, answer->message());
}

} // namespace

BuildError::BuildError(Stage stage, const QString &shownText, const QString &headline, const QString &reason)
    : PelkoError(shownText)
    , m_stage(stage)
    , m_headline(headline)
    , m_reason(reason)
{
}

BuildError BuildError::templateUnusable(const std::exception &failure)
{
    if (isOutOfMemory(failure))
        return outOfMemory(Stage::Template);
    if (std::optional<BuildError> answer = fromAnswer(failure))
        return *answer;
    const QString reason = describeFailure(failure);
    return BuildError(Stage::Template, BuildMessage::TemplateUnusable + QStringLiteral("\r\n\r\n") + reason,
                      BuildMessage::TemplateUnusable, reason);
}

BuildError BuildError::templateProcessing(const std::exception &failure)
{
    if (isOutOfMemory(failure))
        return outOfMemory(Stage::Template);
    if (std::optional<BuildError> answer = fromAnswer(failure))
        return *answer;
    // Unlike in templateUnusable, the shown text leaves the reason out; it is reachable only
    // through reason().
    return BuildError(Stage::Template, BuildMessage::TemplateProcessing, BuildMessage::TemplateProcessing,
                      describeFailure(failure));
}

BuildError BuildError::cleanUp(const std::exception &failure)
{
    if (isOutOfMemory(failure))
        return outOfMemory(Stage::CleanUp);
    return BuildError(Stage::CleanUp, BuildMessage::TemplateProcessing, BuildMessage::TemplateProcessing,
                      describeFailure(failure));
}

BuildError BuildError::cannotSave(const std::exception &failure)
{
    if (isOutOfMemory(failure))
        return outOfMemory(Stage::Save);
    // The reason names the file and what the system said, as a failed project save does.
    const QString reason = describeFailure(failure);
    return BuildError(Stage::Save, BuildMessage::CannotSave + QStringLiteral("\r\n\r\n") + reason,
                      BuildMessage::CannotSave, reason);
}

QString describeFailure(const std::exception &failure)
{
    // PelkoError is asked first because its message() is already a QString; what() of other
    // exceptions is bytes, decoded below in the system's local encoding.
    if (const auto *error = dynamic_cast<const PelkoError *>(&failure))
        return error->message();
    if (isOutOfMemory(failure))
        return QStringLiteral("Not enough memory.");
    return QString::fromLocal8Bit(failure.what());
}
