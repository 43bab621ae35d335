/*
 * Renders a copy of a text document page by page into pictures and places each on its own page of
 * the print job.
 */
#include "printing/DocumentPages.h"

#include "printing/PageSurface.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <memory>

void drawDocumentPages(PageSurface &page, const QTextDocument &shown)
{
    // Page size is set on a clone, so the document on screen keeps its layout.
    std::unique_ptr<QTextDocument> document(shown.clone());
    const QSizeF pageSize(page.width(), page.height());
    document->setPageSize(pageSize);
    constexpr double kDotsPerPoint = 2;
    const int pages = document->pageCount();
    for (int n = 0; n < pages; ++n) {
        if (n > 0)
            page.nextPage();
        QImage picture((pageSize * kDotsPerPoint).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter g(&picture);
        g.scale(kDotsPerPoint, kDotsPerPoint);
        // Page n starts n page heights down the document: with a height of 700, page 2 is shifted
        // up by 1400, and the clip below selects the same strip.
        g.translate(0, -n * pageSize.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, n * pageSize.height()), pageSize);
        context.palette.setColor(QPalette::Text, Qt::black);
        document->documentLayout()->draw(&g, context);
        g.end();
        page.drawPicture(picture, QRectF(QPointF(0, 0), pageSize), QRectF(picture.rect()));
    }
}
