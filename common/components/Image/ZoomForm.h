#pragma once
// The studio's "Zoom" window of a picture: the picture as large as the window allows in its
// proportions (fitted again on every resize), the bar "Image" with Print (the print preview of
// the picture), Export (a bitmap file through the save dialog) and Copy (to the clipboard), and
// Close. Modal; user-interface thread only.
#include <QDialog>
#include <QImage>
#include <functional>

#include "zelq/data/Export.h"

class QAction;
class QLabel;
class QPushButton;
class QToolBar;

namespace zelq::components {

class TWinZoomForm : public QDialog {
  Q_OBJECT
public:
  explicit TWinZoomForm(QWidget* iParent = nullptr);
  // iName: the name the export proposes.
  void LoadZoom(const QImage& iPicture, const QString& iName);
  // A component that draws itself at any size (a chart): drawn anew at the window's size on every
  // resize instead of a picture fitted to it; Print, Export and Copy take the picture shown.
  void LoadZoom(std::function<QImage(const QSize&)> iDraw, const QString& iName);

  QLabel* Image;
  QToolBar* BarImage;
  QAction *MenuImagePrint, *MenuImageExport, *MenuImageCopy;
  QPushButton* ButtonClose;

protected:
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  void Render();
  QImage FPicture;
  std::function<QImage(const QSize&)> FDraw;
  QString FName;
};

// The picture written as a bitmap where the save dialog says, iName proposed; failures shown.
void ExportPicture(const QImage& iPicture, const QString& iName, QWidget* iParent = nullptr);
// The picture as the bitmap file iFile (.bmp, an existing file replaced).
data::TExportStatus WritePictureFile(const QImage& iPicture, const QString& iFile);

}  // namespace zelq::components
