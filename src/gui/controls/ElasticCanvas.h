#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

// A canvas that shows one picture stretched over its whole area, whatever size it has, so the
// picture follows the canvas when an elastic window rescales it.
class ElasticCanvas : public QWidget {
    Q_OBJECT

public:
    explicit ElasticCanvas(QWidget *parent = nullptr);

    // Setting the picture does not repaint; the new picture shows at the next paint.
    QImage SourceImage() const { return mSourceImage; }
    void setSourceImage(const QImage &image) { mSourceImage = image; }

    void Event_Paint(QPainter &g);

protected:
    // A subclass that paints the canvas itself returns true, and the picture is not drawn.
    virtual bool Paint(QPainter &) { return false; }
    void paintEvent(QPaintEvent *event) override;

private:
    QImage mSourceImage;
};
