#pragma once

#include <QString>
#include <QtGlobal>

#include <exception>

// What an elastic window remembers of one control: its geometry, text size and kind as the form
// placed it. Every later pass scales from these values, so repeated passes accumulate no error.
class ElasticWindowControl {
public:
    qint64 ControlType() const { return mControlType; }
    void setControlType(qint64 value) { mControlType = value; }
    qint64 Height() const { return mHeight; }
    void setHeight(qint64 value) { mHeight = value; }
    qint64 Left() const { return mLeft; }
    void setLeft(qint64 value) { mLeft = value; }
    bool NotARec() const { return mNotARec; }
    void setNotARec(bool value) { mNotARec = value; }
    qint64 TextSize() const { return mTextSize; }
    // A size of 0 means the system's size, which the scaling treats as 13.
    void setTextSize(qint64 value) { mTextSize = value == 0 ? 13 : value; }
    qint64 Top() const { return mTop; }
    void setTop(qint64 value) { mTop = value; }
    bool Visible() const { return mVisible; }
    void setVisible(bool value) { mVisible = value; }
    qint64 Width() const { return mWidth; }
    void setWidth(qint64 value) { mWidth = value; }

private:
    qint64 mControlType = 0;
    qint64 mHeight = 0;
    qint64 mLeft = 0;
    bool mNotARec = false;
    qint64 mTextSize = 0;
    qint64 mTop = 0;
    bool mVisible = false;
    qint64 mWidth = 0;
};

namespace elastic {

// Control-kind codes of the records. Code 3 belongs to no kind.
enum ControlKind : qint64 {
    BevelButton = 0,
    CheckBox = 1,
    ComboBox = 2,
    TextField = 4,
    GroupBox = 5,
    ListBox = 6,
    PopupMenu = 7,
    PushButton = 8,
    RadioButton = 9,
    Label = 10,
    TabPanel = 11,
    ScaledCanvas = 12,
    Line = 13,
    TextArea = 14,
    OtherControl = 999,
};

// The twelve kinds whose text size follows the window.
bool hasTextSize(qint64 controlType);

// current × 100 ÷ initial, truncated; 0 when nothing was captured (no scale can be taken from it).
qint64 percent(qint64 current, qint64 initial);

// percent × value ÷ 100, truncated toward zero (−15 at 150 % gives −22).
inline qint64 scaled(qint64 percent, qint64 value)
{
    return percent * value / 100;
}

// The error box's text for a failure caught by an elastic window operation.
QString errorText(const QString &typeText, const QString &message);
// The type text and message of a caught failure.
QString failureTypeText(std::exception_ptr failure);
QString failureMessage(std::exception_ptr failure);

} // namespace elastic
