#pragma once

#include "core/wizard/QuestionLogic.h"

#include <QList>
#include <QStyledItemDelegate>

// The cells of a group's table whose field is a choice of one option (option buttons, a
// drop-down, Yes and No): chosen from a drop-down of the options' labels, an empty entry first for
// no answer, instead of typed. A cell holds the option's value, as it is recorded, and shows its
// label; each choice is handed over at once.
class ChoiceCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ChoiceCellDelegate(ChoiceKind kind, const QList<ChoiceOption> &options, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // What a cell holding `value` shows: its option's label; a value no option has as it is.
    QString shownText(const QString &value) const;

private:
    ChoiceKind m_kind;
    QList<ChoiceOption> m_options;
};
