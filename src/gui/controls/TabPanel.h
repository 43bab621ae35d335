#pragma once

#include <QTabWidget>

// A tab panel whose pages cover the whole panel, so that a control on a page stands at the same
// place in the page as in the panel; the small tabs sit centred across the top edge of the pane.
class TabPanel : public QTabWidget {
    Q_OBJECT

public:
    explicit TabPanel(QWidget *parent = nullptr);

    // The top of the pane's frame, half-way down the tabs.
    int paneTop() const;
    // The pane's ground, which the pages also give their opaque labels.
    QColor paneColor() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void tabInserted(int index) override;

private:
    void placePages();
};
