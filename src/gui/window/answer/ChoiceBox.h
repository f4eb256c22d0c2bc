#pragma once

#include "core/wizard/QuestionLogic.h"

#include <QGroupBox>
#include <QList>
#include <QString>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QScrollArea;
class QVBoxLayout;

// The answer to a choice question: option buttons, a drop-down or check boxes, or Yes and No. It
// shows the options' labels and holds their values: one value, or for check boxes one value a
// line in the order of the options. The question page puts it where the answer box stands and
// hands what the user chooses to the session as the draft.
//
// Object names: the drop-down is "choiceList"; the buttons and check boxes are "choiceOption1",
// "choiceOption2", ... in the order of the options.
class ChoiceBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit ChoiceBox(QWidget *parent = nullptr);

    // Shows the options of a question of `kind` (not None), named `question` to screen readers;
    // nothing is chosen.
    void showChoice(ChoiceKind kind, const QList<ChoiceOption> &options, const QString &question);
    ChoiceKind kind() const { return m_kind; }

    // Chooses what `value` records (for check boxes one value a line); values no option has are
    // left out. Says nothing of it (valueEdited is the user's).
    void setValue(const QString &value);
    QString value() const;

    // What a recorded choice says to the user: the options' labels (one a line for check boxes),
    // Yes or No in the window's language; a value no option has stays as it is.
    static QString shownAnswer(ChoiceKind kind, const QList<ChoiceOption> &options, const QString &value);

    // The focus goes to the chosen option, or the first.
    void focusChoice();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The user chose: what the choice records now.
    void valueEdited(const QString &value);

private:
    void clearOptions();
    void emitEdited();

    ChoiceKind m_kind = ChoiceKind::None;
    QList<ChoiceOption> m_options;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_optionsWidget = nullptr;
    QVBoxLayout *m_optionsLayout = nullptr;
    QComboBox *m_list = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    QList<QAbstractButton *> m_buttons;
    bool m_setting = false;
};
