#pragma once

#include <QProgressBar>

// A progress bar that holds a fractional value (12.5 of 100), so that a series of eight steps
// moves the bar by exact eighths and an animation glides instead of jumping by whole units.
// The whole-number value of QProgressBar follows along, rounded, for accessibility.
class TFloatProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit TFloatProgressBar(QWidget *parent = nullptr);

    double progress() const { return m_progress; }
    // Clamped to the bar's range.
    void setProgress(double progress);

signals:
    void progressChanged(double progress);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0.0;
};
