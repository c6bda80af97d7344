#pragma once
// The studio's "Zoom" window of a picture: the picture as large as the window allows in its
// proportions (fitted again on every resize), the bar "Image" with Print (the print preview of
// the picture), Export (a bitmap file through the save dialog) and Copy (to the clipboard), and
// Close. Modal; user-interface thread only.
#include <QDialog>
#include <QImage>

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

  QLabel* Image;
  QToolBar* BarImage;
  QAction *MenuImagePrint, *MenuImageExport, *MenuImageCopy;
  QPushButton* ButtonClose;

protected:
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  void Render();
  QImage FPicture;
  QString FName;
};

// The picture written as a bitmap where the save dialog says, iName proposed; failures shown.
void ExportPicture(const QImage& iPicture, const QString& iName, QWidget* iParent = nullptr);

}  // namespace zelq::components
