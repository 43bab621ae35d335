#pragma once

class QWidget;

// A dialog's form gives its text sizes, like its geometry, in points of 72 to the inch. This
// turns them, and the system's 10 points of the form's other texts, into the screen's points
// that give the same pixels in Arial, so the texts fit the boxes the form gives them. A control
// whose font the form sets names its size, bold or not.
void fitFormFonts(QWidget *form);
