#pragma once

// What a screen reader is told of the controls the program draws itself, which Qt would otherwise
// offer as nameless client areas: the drawn buttons (`ArrowButton`, `ButtonCanvas`,
// `PictureButton`, `ColourSample`) as buttons named by their accessible names, whose press action clicks them at
// their centre as the mouse does, the tab panel (`TabPanel`) as the page it shows, and the source
// list (`LibraryListboxList`) as a list of its rows.
namespace accessible {

// Offers Qt the interfaces of the drawn controls, once; each such control calls it as it is made,
// before anything can ask for its interface.
void install();

} // namespace accessible
