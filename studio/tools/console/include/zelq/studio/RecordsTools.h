#pragma once
// The tools the studio's tool windows put over a result grid: the bar's "File" (Print, Export)
// and "View" menus (Expand, Collapse, the eight toggles of the grid's options, Best Fit Column
// Width), the toggles' check marks taken from the grid whenever a menu opens, and their settings
// in one section of the settings store. User-interface thread only.
#include <QObject>
#include <functional>

#include "zelq/client/IniStore.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/widgets/grid/BandedView.h"
#include "zelq/widgets/print/PageSetup.h"
#include "zelq/widgets/print/Printing.h"

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace zelq::studio {

class TRecordsTools : public QObject {
  Q_OBJECT
public:
  // The actions belong to iOwner (so its shortcuts reach them); the two menu buttons go on iBar.
  TRecordsTools(QWidget& iOwner, widgets::TBandedView& iView, QToolBar& iBar);

  // The toggles' check marks from the grid (the View menu and any pop-up that holds them).
  void ViewPopup();
  void Load(const client::TIniStore& iStore, const QString& iSection);
  void Save(client::TIniStore& ioStore, const QString& iSection) const;
  // Adds the view's entries to another menu (a pop-up of the window).
  void FillView(QMenu& ioMenu);

  // The print preview headed iTitle (and the filters' lines under it), and the interactive
  // export.
  void Print(const QString& iTitle, const QStringList& iFilterLines = {});
  void Export(const QString& iTitle);
  // Where the preview goes (empty: the print kit's preview window) and where the export asks for
  // its file (empty: the save dialog; "" cancels). Tests set them.
  std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)> ShowPreview;
  std::function<QString(const QString& iFilter)> SaveFileName;
  model::IUserPrompt* Prompt = nullptr;
  QString UserName;

  QToolButton *MenuFile = nullptr, *MenuView = nullptr;
  QMenu *MenuFileItems = nullptr, *MenuViewItems = nullptr;
  QAction *MenuFilePrint = nullptr, *MenuFileExport = nullptr;
  QAction *MenuViewExpand = nullptr, *MenuViewCollapse = nullptr, *MenuViewFindPanel = nullptr,
          *MenuViewGroupByBox = nullptr, *MenuViewFilterBox = nullptr, *MenuViewFilterRow = nullptr,
          *MenuViewFixedGroups = nullptr, *MenuViewFixedRows = nullptr, *MenuViewColumnAutoWidth = nullptr,
          *MenuViewCellAutoHeight = nullptr, *MenuViewBestFit = nullptr;

signals:
  void PrintRequested();
  void ExportRequested();

private:
  void SetOption(bool widgets::TBandedOptions::*iOption, bool iOn);
  void BestFit();
  QWidget& FOwner;
  widgets::TBandedView& FView;
  widgets::TPageSetup FPrintSetup;
};

// The view's shown rows into a file: iSaveFileName asks for it (empty: the export dialog,
// proposing iProposal); a failure is told through iPrompt.
void ExportView(QWidget& iOwner, const widgets::TBandedView& iView, const QString& iTitle, const QString& iProposal,
                model::IUserPrompt* iPrompt, const std::function<QString(const QString& iFilter)>& iSaveFileName);

// The page numbers and the footer (now, and the user) of the tool windows' prints.
widgets::TPrintTexts ToolPrintTexts(const QString& iUser);

}  // namespace zelq::studio
