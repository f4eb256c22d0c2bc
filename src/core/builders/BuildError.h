#pragma once

#include "core/base/PelkoError.h"

#include <QString>

// The texts a build failure shows to the user.
namespace BuildMessage {
inline const QString TemplateUnusable =
    QStringLiteral("Cannot use the specified template file. Please choose another file.");
inline const QString TemplateProcessing = QStringLiteral("Error processing template file.");
inline const QString CannotSave =
    QStringLiteral("Cannot save to the specified file. Please choose another file.");
inline const QString EmptyTemplate = QStringLiteral("Operation aborted");
inline const QString NotEnoughMemory = QStringLiteral("There is not enough memory to build this document.");
// An answer the template cannot hold (AnswerError): the reason names the answer and the reference.
inline const QString AnswerUnusable =
    QStringLiteral("An answer cannot be filled into this document. Please correct the answer.");
} // namespace BuildMessage

// A failed build. message() is exactly what the window shows; the command line prints
// headline() and reason(), since the window hides the reason of an office build failure.
class BuildError : public PelkoError
{
public:
    enum class Stage {
        Template, // reading, filling or unpacking the template: nothing was saved
        Save,     // writing the document at the chosen path
        CleanUp,  // releasing what the build made for itself; a document may have been saved before
    };

    BuildError(Stage stage, const QString &shownText, const QString &headline, const QString &reason);

    // The failure at each stage. Running out of memory, at any stage, is told as such
    // (BuildMessage::NotEnoughMemory, without a reason): the program goes on, with the memory
    // the build took freed again.
    // "Cannot use the specified template file..." followed by a blank line and the reason. A
    // failure that came from an answer (AnswerError), of either kind of template, is told as such
    // (BuildMessage::AnswerUnusable), its reason shown too.
    static BuildError templateUnusable(const std::exception &failure);
    static BuildError templateProcessing(const std::exception &failure);
    static BuildError cleanUp(const std::exception &failure);
    // "Cannot save to the specified file..." followed by a blank line and the reason, which names
    // the file and what the system said ("Cannot write "/x/letter.txt". Read-only file system").
    static BuildError cannotSave(const std::exception &failure);

    Stage stage() const { return m_stage; }
    QString headline() const { return m_headline; }
    QString reason() const { return m_reason; }
    bool notEnoughMemory() const { return m_headline == BuildMessage::NotEnoughMemory; }

private:
    Stage m_stage;
    QString m_headline;
    QString m_reason;
};

// The description of any exception the build may meet.
QString describeFailure(const std::exception &failure);
