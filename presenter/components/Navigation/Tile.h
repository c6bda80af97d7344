#pragma once
// The presenter's tile TIntTile: a coloured panel with up to six short texts at its corners and
// edges, a small spark chart in its middle and a click action. Each text and the colour may
// follow a direct link (TIntDirectLink) to a data component of the same worksheet; the colour
// then switches between three colours by two thresholds on the colour link's value. Links and
// spark are taken again when the worksheet says that a data component has new results
// (mkDirectRefresh), for that component only when the notice names one.
//
// The seven links are stored as rows of the tile (ColorLink.Name ... Text6Link.Format); the
// tile keeps one link object per path for their last values and texts, which live only while
// the worksheet is open. Its view (TTileView) is one painted widget that shows the driver what
// it paints. User-interface thread only.
#include <QPointer>
#include <QWidget>
#include <array>

#include "zelq/model/CellDrawing.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Messenger.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::presenter {

class TIntTile : public model::TComponent, public model::IMessengerReceiver, public model::INodeDropTarget {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver zelq::model::INodeDropTarget)
public:
  // The links by index: 0 the colour's, 1 ... 6 the texts'.
  static constexpr int kLinkCount = 7;
  static QString LinkPath(int iIndex);

  TIntTile(const model::TComponentClass& iClass, QObject* iParent);

  const model::TIntDirectLink& Link(int iIndex) const { return FLinks[std::size_t(iIndex)]; }
  // The colour link and the six text links take their values again for the component of that
  // name (every link when empty); each text link with a kind gives its text to its Text
  // property; then the draw colour is computed again.
  void UpdateLinks(const QString& iName = {});
  // The spark values again when SparkLink names that component (or whatever it names when the
  // name is empty): the linked table's number column, record by record.
  void UpdateSpark(const QString& iName = {});
  // The ARGB colour that is painted.
  std::uint32_t DrawColor() const { return FDrawColor; }
  const model::TGridSpark& Spark() const { return FSpark; }

  void Messenger(const model::TMessenger& iNotice) override;
  void Init(model::IDesignHost& iHost) override;
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool DoubleClick(model::IDesignHost& iHost) override;
  // A worksheet file of the server, or a component whose options hold ioDropToTile.
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // "File": a click opens that worksheet and Text1 shows the file's name; "Filter" (any
  // component dragged onto it): its name becomes Parameter1.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString& iOwnerOwner) override;
  bool SetValue(const QString& iName, const QVariant& iValue) override;

signals:
  // The draw colour, a text or the spark changed: the view paints again.
  void Repaint();

private:
  void ReadLink(int iIndex);
  void ComputeDrawColor();
  std::array<model::TIntDirectLink, kLinkCount> FLinks;
  model::TGridSpark FSpark;
  std::uint32_t FDrawColor;
};

// Where a tile of that size puts its texts (index 0 is Text1) and its spark; texts that are
// empty get an empty rectangle. The font of each text is iFonts[i].
struct TTilePlaces {
  std::array<QRect, 6> Texts;
  QRect Spark;
};
TTilePlaces PlaceTile(const QSize& iSize, const std::array<QString, 6>& iTexts, const std::array<QFont, 6>& iFonts);

class TTileView : public QWidget, public widgets::IShownData {
  Q_OBJECT
public:
  TTileView(TIntTile& iTile, QWidget* iParent);
  // {"tiles": [{"name", "texts", "color", "rect"}]}: this tile, its six texts, the draw
  // colour as #rrggbb and its place in its parent.
  QJsonObject ShownData() const override;

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;

private:
  std::array<QFont, 6> Fonts() const;
  QPointer<TIntTile> FTile;
};

widgets::TKindDescriptor TileKind(const widgets::TKindTable& iTable);
extern const char* const kTileIntOptions;

}  // namespace zelq::presenter
