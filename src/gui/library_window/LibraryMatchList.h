#pragma once

#include "library/SymbolSearch.h"

#include <QTreeWidget>
#include <QVector>

// The ticker field's list of matching symbols, under the field: the symbol and the company name,
// sorted by symbol, as many rows as its height holds. It never takes the focus by a click or Tab;
// the pointer selects the row under it, and a click or Return chooses a row's symbol.
class LibraryMatchList : public QTreeWidget {
    Q_OBJECT

public:
    explicit LibraryMatchList(QWidget *parent = nullptr);

    // The rows the list's height holds now.
    int capacity() const;
    void fill(const QVector<symbols::Match> &matches);
    // The symbol of the last selected row; empty with none selected.
    QString selectedSymbol() const;

signals:
    // A click on any cell of a row; the symbol alone, never the name.
    void clickChosen(const QString &symbol);
    // Return, Enter or line feed: the selected row's symbol, empty with none selected.
    void keyChosen(const QString &symbol);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitRows();
};
