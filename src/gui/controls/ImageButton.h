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
    Q_PROPERTY(int ImageMargin READ ImageMargin WRITE SetImageMargin)
    Q_PROPERTY(QString StyleLookup READ StyleLookup WRITE SetStyleLookup)

public:
    explicit TImageButton(QWidget *parent = nullptr);

    // Distance between the picture and the button's edge on the picture's side; half of it
    // (rounded down) is the gap between picture and caption.
    int ImageMargin() const { return m_imageMargin; }
    void SetImageMargin(int margin);

    TImageAlign ImageAlign() const { return m_imageAlign; }
    void SetImageAlign(TImageAlign align);

    // The look the style sheet gives the button (matched as TImageButton[StyleLookup="..."]);
    // setting an empty name brings back the default look.
    QString StyleLookup() const
    {
        return m_styleLookup.isEmpty() ? GetDefaultStyleLookupName() : m_styleLookup;
    }
    void SetStyleLookup(const QString &name);
    static QString GetDefaultStyleLookupName();

    // Space left around the caption, and around the picture, by the last layout.
    QMargins TextMargins() const { return m_textMargins; }
    QMargins ImageMargins() const { return m_imageMargins; }

    // The picture, or nullptr when the button has none.
    TImage *FirstImage() const;

    // Lays picture and caption out again; runs by itself whenever the style is applied or a
    // setting changes.
    virtual void RealignContents();

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void PlaceImage(TImage *image) const;
    void DimImagesToEnabledState();

    int m_imageMargin = 5;
    TImageAlign m_imageAlign = TImageAlign::Top;
    QString m_styleLookup;
    QMargins m_textMargins;
    QMargins m_imageMargins;
};
