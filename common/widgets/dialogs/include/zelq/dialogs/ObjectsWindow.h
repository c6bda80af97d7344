#pragma once
// The objects window of both programs (TEditorObjectsForm, caption "Objects"): the visual
// components of a worksheet as a tree that follows their nesting, the worksheet at the root,
// the pages of a tabs control with their captions, each level sorted by its text without
// regard to case; a component whose IntOptions lack ioLayout is left out with everything in
// it. Select (the studio) or Find (the presenter), or a double click, selects the chosen
// component in the designer (bringing the pages that hold it to the front) or, for the root,
// the worksheet itself; with nothing chosen it shows "Nothing selected." and stays.
// The studio's window has the tool bar "Objects" (Expand, Collapse), a find box that is always
// shown, and Select and Cancel in its status bar; the presenter's a menu bar (Expand, Collapse)
// over a tree of several selectable nodes, and Find and Cancel. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <functional>

#include "zelq/client/IniStore.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"

class QAction;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QToolBar;
class QTreeView;

namespace zelq::dialogs {

struct TObjectsRules {
  bool Studio = true;
  std::function<QIcon(int)> Picture;  // the picture of a kind's Image; null: none
  int ExpandPicture = -1, CollapsePicture = -1;
  // A page of a tabs control: listed under its control whatever its options, as
  // "Name (Caption)".
  std::function<bool(const model::TComponent&)> IsPage;
  // What the node of a component shows: a holder its view (the studio's tables and charts);
  // null: the component itself.
  std::function<model::TComponent*(model::TComponent&)> ViewOf;
  // The designer's selection: the worksheet itself, or the component of that name (with the
  // pages that hold it brought to the front).
  std::function<void(model::TFrame&)> SelectFrame;
  std::function<void(model::TFrame&, const QString& iName)> SelectName;
  model::IUserPrompt* Prompt = nullptr;
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
};

// The rules of a program (iStudio), its selection made through iSelect: the worksheet (with a
// null component) or the component of the name; its settings through the stores.
TObjectsRules ObjectsRules(bool iStudio, std::function<QIcon(int)> iPicture, model::IUserPrompt* iPrompt,
                           std::function<void(model::TFrame&, model::TComponent*)> iSelect,
                           std::function<client::TIniStore()> iLoadStore,
                           std::function<void(const client::TIniStore&)> iSaveStore);

class TObjectsWindow : public QDialog {
  Q_OBJECT
public:
  enum { NameRole = Qt::UserRole + 1, ImageRole };
  TObjectsWindow(TObjectsRules iRules, QWidget* iParent = nullptr);
  void LoadFrame(model::TFrame& iFrame);
  // Select (Find): the chosen node's component; false when the window stays open.
  bool DoSelect();
  void ExpandAll();
  void CollapseAll();
  // Shows the nodes whose text holds iText, with the nodes above them.
  void FindText(const QString& iText);
  void done(int iResult) override;

  QStandardItemModel* Model = nullptr;
  QTreeView* TreeObjects = nullptr;
  QToolBar* BarObjects = nullptr;  // the studio's tool bar, the presenter's menu bar
  QAction *MenuObjectsExpand = nullptr, *MenuObjectsCollapse = nullptr;
  QLineEdit* FindPanel = nullptr;  // the studio's
  QPushButton *ButtonSelect = nullptr, *ButtonCancel = nullptr;

private:
  void AddChildren(QStandardItem& ioNode, model::TComponent& iControl);
  QStandardItem* NodeOf(const QString& iName, const QString& iText, int iImage);
  TObjectsRules FRules;
  QPointer<model::TFrame> FFrame;
};

}  // namespace zelq::dialogs
