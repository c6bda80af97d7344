#pragma once
// The tests of the layout and of the container, label and image kinds; TestMain runs both.
#include <QObject>
#include <QWidget>

#include "zelq/designer/GridPanelLayout.h"

Q_DECLARE_METATYPE(zelq::designer::TCellSize)

class LayoutTest : public QObject {
  Q_OBJECT
public:
  // Where the pictures go: $ZELQ_SCREENSHOTS (the build's screenshots/layout).
  static QString Shots();
  static void SaveShot(QWidget& iWidget, const QString& iName);

private slots:
  void layoutCases_data();
  void layoutCases();
  void cellSizes_data();
  void cellSizes();
  void hitTests();
  void designModeDrawsTheCellLines();
};

class ContainerTest : public QObject {
  Q_OBJECT
private slots:
  void gridInitAndCells();
  void gridDialog();
  void labelHooks();
  void pageControlsMakeTheirPages();
  void dropsOntoContainers();
  void imagesBySizeMode();
  void badPicturesShowThePlaceholder();
  void brokenCollectionsLoad();
  void columnGroups();
  void goldenWorksheetsShowEveryContainer();
};
