// Moving through the questions: Next, Previous, the position in the series and completeness.
#include "controls/ControlHelper.h"
#include "controls/Image.h"
#include "shell/MainForm.h"
#include "wizard/AnswersComplete.h"
#include "wizard/QuestionQueue.h"

#include <QAbstractButton>

int TPelkoMainForm::GetQuestionQueuePosition() const
{
    return Questions ? QueuePositionOf(*Questions, {CurrentSection, CurrentQuestion}) : 0;
}

// Changes only the two indexes; showing the question is left to LoadCurrentQuestion. When no place
// is found, both keep their values.
bool TPelkoMainForm::SetQuestionQueuePosition(int Position)
{
    const std::optional<QuestionPlace> place =
        Questions ? PlaceAtQueuePosition(*Questions, Position) : std::nullopt;
    if (!place)
        return false;
    CurrentSection = place->Section;
    CurrentQuestion = place->Question;
    return true;
}

bool TPelkoMainForm::CheckAnswersComplete()
{
    // The tests for a model and its answers come first because both are dereferenced after them.
    const bool complete = Questions && Answers && AllQuestionsAnswered(*Questions, *Answers);
    bbBuild->setEnabled(complete);
    return complete;
}

void TPelkoMainForm::bbNextClick()
{
    // The answer is recorded before the indexes move, while the box still holds the current
    // question's text; a refused answer keeps the user here.
    if (!Questions || !RecordAnswer(true))
        return;
    // With sections of 3 and 2 questions, Next goes from section 0, question 2 to section 1,
    // question 0; from section 1, question 1 it checks completeness instead.
    if (CurrentQuestion < Questions->at(CurrentSection).size() - 1) {
        ++CurrentQuestion;
        LoadCurrentQuestion();
    } else if (CurrentSection < Questions->size() - 1) {
        ++CurrentSection;
        CurrentQuestion = 0;
        LoadCurrentQuestion();
    } else if (CheckAnswersComplete()) {
        // The last question is answered and so is every other: point at what comes next.
        UXAni(imgSaveButton)->ShakeBriefly(0);
        UXAni(imgBuildButton)->ShakeBriefly(0);
    }
}

void TPelkoMainForm::bbPreviousClick()
{
    if (!Questions)
        return;
    // The result is ignored: going back is allowed with an unacceptable answer, which is then not
    // stored.
    RecordAnswer(false);
    if (CurrentQuestion > 0) {
        --CurrentQuestion;
    } else if (CurrentSection > 0) {
        --CurrentSection;
        // Enters the previous section at its end: with 3 questions, at index 2.
        CurrentQuestion = int(Questions->at(CurrentSection).size()) - 1;
    }
    LoadCurrentQuestion();
}
