/*
 * Shows a picture in a resizable dialog and lets the user print, export or copy it. Both ways of
 * loading store their input and go through Render, which runs again on every resize and either
 * fits the stored picture to the label or has it drawn anew at the label's size. FPicture links
 * the parts: the three actions read it when clicked, so they take what the last Render left there.
 * The two free functions hold the export and also work without the window.
 */
#include "Image/ZoomForm.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/data/Export.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::components {

using model::LnStr;

TWinZoomForm::TWinZoomForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("WinZoomForm");
  setWindowTitle(LnStr("Zoom"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BarImage = new QToolBar(LnStr("Image"), this);
  BarImage->setObjectName("BarImage");
  BarImage->setToolButtonStyle(Qt::ToolButtonTextOnly);
  MenuImagePrint = BarImage->addAction(LnStr("Print"));
  MenuImagePrint->setObjectName("MenuImagePrint");
  MenuImageExport = BarImage->addAction(LnStr("Export"));
  MenuImageExport->setObjectName("MenuImageExport");
  MenuImageCopy = BarImage->addAction(LnStr("Copy"));
  MenuImageCopy->setObjectName("MenuImageCopy");
  layout->addWidget(BarImage);
  Image = new QLabel(this);
  Image->setObjectName("Image");
  Image->setAlignment(Qt::AlignCenter);
  // A label's minimum size follows its pixmap unless one is set, so without this the window could
  // grow but not shrink below the picture last shown.
  Image->setMinimumSize(1, 1);
  layout->addWidget(Image, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar");
  ButtonClose = new QPushButton(LnStr("Close"), status);
  ButtonClose->setObjectName("ButtonClose");
  status->addPermanentWidget(ButtonClose);
  layout->addWidget(status);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(MenuImageCopy, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setImage(FPicture); });
  connect(MenuImageExport, &QAction::triggered, this, [this] { ExportPicture(FPicture, FName, this); });
  connect(MenuImagePrint, &QAction::triggered, this, [this] {
    widgets::TPageSetup setup;
    widgets::Preview(widgets::TPicturePageSource(FPicture), setup, this);
  });
  resize(800, 600);
}

void TWinZoomForm::LoadZoom(const QImage& iPicture, const QString& iName) {
  FPicture = iPicture;
  FName = iName;
  Render();
}

void TWinZoomForm::LoadZoom(std::function<QImage(const QSize&)> iDraw, const QString& iName) {
  FDraw = std::move(iDraw);
  FName = iName;
  Render();
}

void TWinZoomForm::Render() {
  if (FDraw) {
    // With no area there is no size to draw at; FPicture and the label then keep what they had.
    if (Image->width() <= 0 || Image->height() <= 0) return;
    FPicture = FDraw(Image->size());
    Image->setPixmap(QPixmap::fromImage(FPicture));
    return;
  }
  if (FPicture.isNull()) {
    Image->clear();
    return;
  }
  // Only the scaled copy goes to the label. FPicture keeps its full size, so repeated resizing
  // never blurs it and the actions get the original: 400 x 200 in a label of 800 x 500 is shown as
  // 800 x 400.
  Image->setPixmap(QPixmap::fromImage(FPicture.scaled(Image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TWinZoomForm::resizeEvent(QResizeEvent* iEvent) {
  QDialog::resizeEvent(iEvent);
  Render();
}

data::TExportStatus WritePictureFile(const QImage& iPicture, const QString& iFile) {
  if (iPicture.isNull()) return data::esWriteFailed;
  // The kind is checked before an existing file is removed, so a name such as plan.png is refused
  // with that file untouched; PLAN.BMP passes, as case is ignored.
  if (QFileInfo(iFile).suffix().compare("bmp", Qt::CaseInsensitive) != 0) return data::esUnknownKind;
  if (QFileInfo::exists(iFile) && !QFile::remove(iFile)) return data::esDeleteFailed;
  return data::WriteImageFile(iPicture, iFile) ? data::esWritten : data::esWriteFailed;
}

void ExportPicture(const QImage& iPicture, const QString& iName, QWidget* iParent) {
  // Without a picture no dialog opens and nothing is reported.
  if (iPicture.isNull()) return;
  widgets::ExportWithSaveDialog(
      iParent, data::ExportKinds(data::erImage), iName,
      [&iPicture](const QString& iFile) { return WritePictureFile(iPicture, iFile); },
      [](const QString& iMessage) {
        if (model::DataHost().Prompt) model::DataHost().Prompt->ShowMessage(iMessage);
      });
}

}  // namespace zelq::components
