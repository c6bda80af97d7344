#pragma once
// The tile board's editor TEditorTilesForm: the board's layout switches and sizes (Properties),
// its tiles (file, four texts, size, colour, picture; New from the server's files, Delete, Multi
// Color, the moves, files dropped from the files pane) and its groups (caption; New, Delete, the
// moves). The tiles' links, sparks and thresholds are the inspector's. It stands on the editor
// frame (EditorForm.h): every change is one edit of the worksheet. User-interface thread only.
#include <optional>

#include "zelq/studio/EditorForm.h"

class QSpinBox;

namespace zelq::studio {

class TIntTiles;

class TEditorTilesForm : public TEditorForm {
  Q_OBJECT
public:
  explicit TEditorTilesForm(TEditorContext iContext);
  void LoadTiles(model::TComponent* iTiles);

  QWidget *TabProperties, *TabTiles, *TabGroups;
  QCheckBox *EditNewForm, *EditBorder;
  QSpinBox *EditTop, *EditLeft, *EditHeight, *EditWidth, *EditIndent, *EditRows;
  TEditorGrid *GridItemsView, *GridGroupsView;
  QToolBar *BarItems, *BarGroups;
  QMenu *PopupItems, *PopupGroups;

  // The server's open dialog: the chosen path (empty for its None), nothing when cancelled.
  // None: the designer's open dialog over the context's server.
  std::function<std::optional<QString>(const QString& iFocused, bool iNone)> AskFile;

  void NewTile();
  void NewTile(const QString& iPath);
  void DeleteTile();
  void MultiColor();
  void FileButton(int iRow);
  void NewGroup();
  void DeleteGroup();

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;
  void FillControls() override;

private:
  TIntTiles* Tiles() const;
  std::optional<QString> OpenDialog(const QString& iFocused, bool iNone);
  // The groups in a new order (iOrder[new] = old; a missing old index: deleted), the tiles' group
  // indexes following, in one edit.
  bool Regroup(const QVariantList& iGroups, const std::vector<int>& iOrder);
  void BuildProperties();
  void BuildTiles();
  void BuildGroups();
  std::vector<std::pair<QSpinBox*, QString>> FSpins;
};

}  // namespace zelq::studio
