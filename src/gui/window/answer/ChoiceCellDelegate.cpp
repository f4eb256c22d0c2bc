/*
 * Lets a table cell be chosen from a drop-down while the model keeps the option's value. The view
 * asks for an editor, fills it from the cell and writes it back through setModelData; a choice by
 * the user asks for that writing at once. Painting goes through displayText, which turns the value
 * into its label.
 */
#include "gui/window/answer/ChoiceCellDelegate.h"

#include "gui/window/answer/ChoiceBox.h"

#include <QComboBox>

ChoiceCellDelegate::ChoiceCellDelegate(ChoiceKind kind, const QList<ChoiceOption> &options, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
    , m_options(options)
{
    // Only the values matter here: the labels stay empty because ChoiceBox::shownAnswer supplies
    // its own translated Yes and No.
    if (m_kind == ChoiceKind::YesNo)
        m_options = {{QStringLiteral("yes"), QString()}, {QStringLiteral("no"), QString()}};
}

QWidget *ChoiceCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("groupChoiceCell"));
    // Index 0 stands for no answer, which is why setEditorData searches from 1.
    box->addItem(QString(), QString());
    for (const ChoiceOption &option : m_options)
        box->addItem(shownText(option.value), option.value);
    // Each choice counts at once, as a choice on a question's page does; the drop-down stays open
    // for the arrows until the cell is left.
    auto *self = const_cast<ChoiceCellDelegate *>(this);
    // activated comes only from the user, so filling the editor commits nothing. The signal is not
    // const while this method is, hence the cast.
    connect(box, &QComboBox::activated, self, [self, box] { emit self->commitData(box); });
    return box;
}

void ChoiceCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    const QString value = index.data(Qt::EditRole).toString();
    int chosen = 0;
    for (int i = 1; i < box->count(); ++i)
        if (box->itemData(i).toString().compare(value, Qt::CaseInsensitive) == 0)
            chosen = i;
    box->setCurrentIndex(chosen);
}

void ChoiceCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    const auto *box = static_cast<QComboBox *>(editor);
    const QString value = box->currentData().toString();
    // Writing only a differing value keeps the model from announcing a change when a cell is
    // merely left.
    if (value != index.data(Qt::EditRole).toString())
        model->setData(index, value, Qt::EditRole);
}

QString ChoiceCellDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return shownText(value.toString());
}

QString ChoiceCellDelegate::shownText(const QString &value) const
{
    return value.isEmpty() ? QString() : ChoiceBox::shownAnswer(m_kind, m_options, value);
}
