#pragma once

#include <QVector>

class PARwindow;
class QWidget;

// Opens a new portfolio review of the studies with these Stocks IDs, in that order. A study gone
// from the library is said in a message to `parent` and left out.
PARwindow *OpenPARdata(QWidget *parent, const QVector<qint64> &ids);
