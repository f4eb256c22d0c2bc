#include "core/wizard/QuestionQueue.h"

#include <cmath>

int queuePositionOf(const QList<QStringList> &questions, QuestionPlace place)
{
    int position = place.question;
    for (int section = 0; section < place.section && section < questions.size(); ++section)
        position += int(questions.at(section).size());
    return position;
}

std::optional<QuestionPlace> placeAtQueuePosition(const QList<QStringList> &questions, int position)
{
    if (position < 0)
        return std::nullopt;
    int section = 0;
    while (section < questions.size() && position >= questions.at(section).size()) {
        position -= int(questions.at(section).size());
        ++section;
    }
    if (section >= questions.size())
        return std::nullopt;
    return QuestionPlace{section, position};
}

int queuePositionForJumpNumber(double number)
{
    // Out of int range (or not a number) there is no such question; -1 names none.
    if (!std::isfinite(number) || std::fabs(number) > 1e9)
        return -1;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return int(std::nearbyint(number)) - 1;
}
