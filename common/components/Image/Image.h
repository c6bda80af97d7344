#pragma once
// The image TIntImage of both programs: a picture kept in the worksheet as PNG bytes (Picture,
// the file's binary block), shown by its size mode — the studio's Properties.Center, Stretch and
// Proportional, the presenter's WrapMode (Original, Fit, Stretch, Tile, Center, Place) — with
// the missing-image placeholder while it has none. The bytes are kept as read; a picture that
// cannot be read, or that would take more room than a worksheet picture may, shows the
// placeholder and says why in its tool tip, and never stops the worksheet from loading. A
// click action (Action, Parameter1, Parameter2) is stored here and run by the worksheet's
// action service once it is built.
#include <QByteArray>
#include <QImage>
#include <QRect>

#include "zelq/model/ClickTargets.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

class TIntImage : public model::TComponent, public model::IExportable, public model::IZoomable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IExportable zelq::model::IZoomable)
public:
  TIntImage(const model::TComponentClass& iClass, QObject* iParent, bool iPresenter);
  void Init(model::IDesignHost& iHost) override;
  // The picture dialog, in design mode.
  bool OpenEditor(model::IDesignHost& iHost) override;
  // The picture as a bitmap file where the save dialog says (nothing without a picture).
  void ExportWithDialog() override;
  // The studio's zoom window of the picture (nothing without a picture, nor in the presenter,
  // whose zoom windows are its own).
  void OpenZoom() override;

private:
  bool FPresenter;
};

// The largest picture a worksheet shows: 8192 pixels a side and 128 MB decoded.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int kMaxPictureMegabytes = 128;

// Reads PNG bytes within those limits; false and a message for anything else (no PNG, a
// broken one, one too large).
bool DecodePicture(const QByteArray& iBytes, QImage& oImage, QString& oError);
// The PNG bytes of a picture (empty for a null one).
QByteArray EncodePicture(const QImage& iImage);
// The placeholder of a missing picture: 64 by 64, transparent, a grey cross 16 wide from
// (12, 12) to (52, 52) and from (52, 12) to (12, 52).
QImage MissingImagePicture();

// The size modes of both programs.
enum TPictureMode {
  pmOriginal,      // its own size at the top left, cut off at the edges
  pmCenter,        // its own size, centred
  pmFit,           // as large as fits with its proportions, centred
  pmPlace,         // as pmFit when larger than the room, else as pmCenter
  pmStretch,       // the whole room
  pmTile,          // repeated from the top left
  pmFitTopLeft,    // as pmFit at the top left
  pmPlaceTopLeft,  // as pmPlace at the top left
};
// The mode of an image component by its program's properties.
TPictureMode PictureModeOf(const model::TComponent& iImage);
// Where a picture of iSize is drawn in iRoom (pmTile: its first tile).
QRect PictureRect(TPictureMode iMode, const QSize& iSize, const QRect& iRoom);

// The values of TButtonAction in each program, in ordinal order.
QStringList StudioButtonActions();
QStringList PresenterButtonActions();

widgets::TKindDescriptor ImageKind();
QWidget* MakeImageView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::components
