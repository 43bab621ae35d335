// Every QtGui and QtWidgets header includes this one first. The data layer and its tests find this
// file ahead of Qt's, so a window-toolkit include there stops the build.
#error "the data layer (src/core) and its tests use no QtGui or QtWidgets"
