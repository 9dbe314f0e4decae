#ifndef CPN_ZOOMSLIDERWIDGET_H
#define CPN_ZOOMSLIDERWIDGET_H

#include <QList>
#include <QRegExp>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QRegExpValidator;
class QSlider;

namespace Cpn {

// Zoom control: a slider (25..200 %) beside an editable combo box of
// percentages. User requests leave by valueChanged; the owner reports the
// current zoom through zoomChanged (-1: nothing to zoom, control disabled).
// Typed values between 25 and 400 that are not listed get an item of their own.
class ZoomSliderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoomSliderWidget(QWidget *parent);
    ~ZoomSliderWidget() override;

signals:
    void valueChanged(int value);

public slots:
    void zoomChanged(int value);

private slots:
    void _valueChanged(int value);
    void on_comboBox_currentIndexChanged(int index);
    void _editingFinished();

private:
    QString valueText(int value) const;
    bool editorValue(int *value) const;

    QHBoxLayout *m_horizontalLayout = nullptr;
    QSlider *m_horizontalSlider = nullptr;
    QComboBox *m_comboBox = nullptr;
    int m_maxTypedValue = 400;
    int m_minTypedValue = 25;
    int m_initialValue = 100;
    QList<int> m_values;
    QRegExp m_pattern;
    QRegExpValidator *m_validator = nullptr;
};

} // namespace Cpn

#endif // CPN_ZOOMSLIDERWIDGET_H
