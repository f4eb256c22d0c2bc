#pragma once

#include <QList>
#include <QStringList>

#include <optional>

// A question's position in the whole series: zero-based over all sections, earlier sections
// first. With sections of 3, 2 and 4 questions the second question of the third section stands
// at 6. Users see position + 1.
struct QuestionPlace {
    int section = 0;
    int question = 0;
};

int queuePositionOf(const QList<QStringList> &questions, QuestionPlace place);

// The place of the question at `position`, or nothing when the series is shorter.
std::optional<QuestionPlace> placeAtQueuePosition(const QList<QStringList> &questions, int position);

// The position a question number typed or slid in the jump box stands for. The box holds
// fractions; halves go to the even neighbour (2.5 is question 2, 3.5 is question 4). A number
// that is not finite or far beyond any series gives -1, which no question has.
int queuePositionForJumpNumber(double number);
