#pragma once

class PageSurface;
class QTextDocument;

// A viewer's page laid out on the print job's pages, black text on white whatever the screen's
// colours, one picture a page.
void drawDocumentPages(PageSurface &page, const QTextDocument &shown);
