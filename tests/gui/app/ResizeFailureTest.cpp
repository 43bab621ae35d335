#include "LibraryWindowFixture.h"
#include "library_window/LibraryWindow.h"
#include "review/PARwindow.h"
#include "study_window/ssWindow.h"

#include <gtest/gtest.h>

namespace {

using ResizeFailures = LibraryWindowFixture;

// Placing the controls is the elastic window's, telling the user of its failure each window's own:
// none may leave it unsaid.
TEST_F(ResizeFailures, EachWindowTellsTheUser)
{
    start();
    ssWindow study;
    PARwindow review;
    const struct {
        const char *name;
        ElasticWindow *window;
    } cases[] = {{"library window", window}, {"study window", &study}, {"review", &review}};
    const QString text = QStringLiteral("An Elastic Window error occurred.\n\nType: Out Of Bounds Exception\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app.prompts.messages.clear();
        emit c.window->resizeFailed(text);
        EXPECT_EQ(app.prompts.messages, QStringList{text});
    }
}

} // namespace
