# Precompiled headers: the Qt, standard and test headers that most files include, parsed once per
# target instead of once per file (about a fifth less compiling in a clean build).
# MERIVANE_PCH=OFF builds without them, to check that each file includes what it uses.
set(MERIVANE_PCH_CORE
  <QString> <QStringList> <QList> <QVector> <QHash> <QVariant> <QDate> <QFile> <QFileInfo> <QDir>
  <QSqlDatabase> <QSqlQuery> <QSqlError>
  <algorithm> <array> <cmath> <functional> <memory> <optional> <utility> <vector>)
set(MERIVANE_PCH_GUI
  ${MERIVANE_PCH_CORE}
  <QApplication> <QWidget> <QPainter> <QImage> <QFontMetricsF> <QKeyEvent> <QMouseEvent> <QTimer>
  <QAction> <QMenu> <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton> <QCheckBox> <QRadioButton>
  <QComboBox> <QGroupBox> <QTabWidget> <QTreeWidget> <QHeaderView> <QScrollBar>)
set(MERIVANE_PCH_TEST <gtest/gtest.h> <QTest>)

# kind: CORE, GUI, CORE_TEST or GUI_TEST.
function(merivane_precompile target kind)
  if(NOT MERIVANE_PCH)
    return()
  endif()
  if(kind STREQUAL "CORE")
    set(headers ${MERIVANE_PCH_CORE})
  elseif(kind STREQUAL "GUI")
    set(headers ${MERIVANE_PCH_GUI})
  elseif(kind STREQUAL "CORE_TEST")
    set(headers ${MERIVANE_PCH_CORE} ${MERIVANE_PCH_TEST})
  else()
    set(headers ${MERIVANE_PCH_GUI} ${MERIVANE_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
