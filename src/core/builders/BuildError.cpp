#include "core/builders/BuildError.h"

BuildError::BuildError(Stage stage, const QString &shownText, const QString &headline, const QString &reason)
    : PelkoError(shownText)
    , m_stage(stage)
    , m_headline(headline)
    , m_reason(reason)
{
}

BuildError BuildError::templateUnusable(const QString &reason)
{
    return BuildError(Stage::Template, BuildMessage::TemplateUnusable + QStringLiteral("\r\n\r\n") + reason,
                      BuildMessage::TemplateUnusable, reason);
}

BuildError BuildError::templateProcessing(const QString &reason)
{
    return BuildError(Stage::Template, BuildMessage::TemplateProcessing, BuildMessage::TemplateProcessing,
                      reason);
}

BuildError BuildError::cleanUp(const QString &reason)
{
    return BuildError(Stage::CleanUp, BuildMessage::TemplateProcessing, BuildMessage::TemplateProcessing,
                      reason);
}

BuildError BuildError::cannotSave(const QString &reason)
{
    return BuildError(Stage::Save, BuildMessage::CannotSave, BuildMessage::CannotSave, reason);
}

QString DescribeFailure(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const PelkoError *>(&failure))
        return error->message();
    return QString::fromLocal8Bit(failure.what());
}
