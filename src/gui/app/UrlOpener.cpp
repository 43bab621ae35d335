/*
 * Hands out one process-wide opener through a pointer that starts at the desktop's; a replacement
 * is not owned and must outlive its use here.
 */
#include "app/UrlOpener.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

DesktopUrlOpener realOpener;
UrlOpener *current = &realOpener;

} // namespace

UrlOpener &urlOpener()
{
    return *current;
}

void setUrlOpener(UrlOpener *replacement)
{
    current = replacement ? replacement : &realOpener;
}
