#pragma once

#include <QMargins>
#include <QToolButton>

class TImage;

// Where a button's picture sits; the caption is pushed clear of it on the same side.
enum class TImageAlign { Top, Left, Right, Bottom, Client, Center };

// A push button that shows a picture (a TImage child) together with its caption. The button
// keeps no pointer to its picture: the first TImage among its direct children is the picture,
// found again whenever it is needed, so images can be added or replaced freely.
class TImageButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(int ImageMargin READ imageMargin WRITE setImageMargin)
    Q_PROPERTY(QString StyleLookup READ styleLookup WRITE setStyleLookup)

public:
    explicit TImageButton(QWidget *parent = nullptr);

    // Distance between the picture and the button's edge on the picture's side; half of it
    // (rounded down) is the gap between picture and caption.
    int imageMargin() const { return m_imageMargin; }
    void setImageMargin(int margin);

    TImageAlign imageAlign() const { return m_imageAlign; }
    void setImageAlign(TImageAlign align);

    // The look the style sheet gives the button (matched as TImageButton[styleLookup="..."]);
    // setting an empty name brings back the default look.
    QString styleLookup() const
    {
        return m_styleLookup.isEmpty() ? getDefaultStyleLookupName() : m_styleLookup;
    }
    void setStyleLookup(const QString &name);
    static QString getDefaultStyleLookupName();

    // Space left around the caption, and around the picture, by the last layout.
    QMargins textMargins() const { return m_textMargins; }
    QMargins imageMargins() const { return m_imageMargins; }

    // The picture, or nullptr when the button has none.
    TImage *firstImage() const;

    // Lays picture and caption out again; runs by itself whenever the style is applied or a
    // setting changes.
    virtual void realignContents();

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeImage(TImage *image) const;
    void dimImagesToEnabledState();

    int m_imageMargin = 5;
    TImageAlign m_imageAlign = TImageAlign::Top;
    QString m_styleLookup;
    QMargins m_textMargins;
    QMargins m_imageMargins;
};
