#pragma once
// The command result preview: the result table of a request the caller ran, in a read-only
// banded table view with its grouping, filtering, find and summary tools, printed through its
// print link (A4 landscape; the printing date and time, the page of the page count and the user in
// the page footer) and exported as the grid's files. One column per result field (its name as
// caption, a width of 100): Booleans as check boxes, numbers right-aligned in the chosen
// number format with a sum in the footer and in every group footer, everything else as text.
//
// The window keeps the command without owning it: the caller keeps it alive while the window
// is open. Its place, the decimal places chosen and the view's toggles live in the settings
// store under "Form\CommandPreviewForm". The window frees itself when closed. User-interface
// thread only.
#include <QMainWindow>
#include <functional>

#include "zelq/client/Command.h"
#include "zelq/client/IniStore.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/widgets/grid/BandedView.h"
#include "zelq/widgets/print/PageSetup.h"
#include "zelq/widgets/print/Printing.h"

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace zelq::studio {

// The settings store the window reads when made and writes when closed.
struct TPreviewStore {
  std::function<client::TIniStore()> Load;
  std::function<void(const client::TIniStore&)> Save;
};

class TCommandPreviewForm : public QMainWindow {
  Q_OBJECT
public:
  TCommandPreviewForm(TPreviewStore iStore, model::IUserPrompt* iPrompt, QString iUserName, QWidget* iParent = nullptr);

  void LoadCommand(const client::TCommand& iCommand);
  const client::TCommand* Command() const { return FCommand; }
  // "#,##0" without a choice or for 0 decimals, else "#,##0." and as many "0".
  QString NumberFormat() const;

  void FormCreate();
  void FormClose();
  void ButtonCloseClick();
  void MenuFilePrintClick();
  void MenuFileExportClick();
  void MenuViewPopup();  // the toggles' check marks from the view (also PopupRecordsPopup)
  void MenuViewExpandClick();
  void MenuViewCollapseClick();
  void MenuViewBestFitClick();
  void MenuViewDecimalPlacesClick();
  void SwitchFindPanel(bool iOn);
  void SwitchGroupByBox(bool iOn);
  void SwitchFilterBox(bool iOn);
  void SwitchFilterRow(bool iOn);
  void SwitchFixedGroups(bool iOn);
  void SwitchFixedRows(bool iOn);
  void SwitchColumnAutoWidth(bool iOn);
  void SwitchCellAutoHeight(bool iOn);

  // The print link's page setup and footer texts.
  widgets::TPageSetup PrintSetup() const { return FPrintSetup; }
  widgets::TPrintTexts PrintTexts() const;
  // Where the print preview goes (empty: the print kit's preview window) and where the export
  // asks for its file (empty: the save dialog; "" cancels).
  std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)> ShowPreview;
  std::function<QString(const QString& iFilter)> SaveFileName;

  widgets::TBandedView* GridRecordsView = nullptr;
  QToolBar* BarPreview = nullptr;
  QToolButton* MenuFile = nullptr;
  QToolButton* MenuView = nullptr;
  QMenu* MenuFileItems = nullptr;
  QMenu* MenuViewItems = nullptr;
  QMenu* PopupRecords = nullptr;
  QAction *MenuFilePrint = nullptr, *MenuFileExport = nullptr;
  QAction *MenuViewExpand = nullptr, *MenuViewCollapse = nullptr, *MenuViewFindPanel = nullptr,
          *MenuViewGroupByBox = nullptr, *MenuViewFilterBox = nullptr, *MenuViewFilterRow = nullptr,
          *MenuViewFixedGroups = nullptr, *MenuViewFixedRows = nullptr, *MenuViewColumnAutoWidth = nullptr,
          *MenuViewCellAutoHeight = nullptr, *MenuViewBestFit = nullptr;
  QComboBox* MenuViewDecimalPlaces = nullptr;
  QPushButton* ButtonClose = nullptr;

protected:
  void closeEvent(QCloseEvent* iEvent) override;

private:
  void ApplyFormat();
  void SetOption(bool widgets::TBandedOptions::*iOption, bool iOn);
  TPreviewStore FStore;
  model::IUserPrompt* FPrompt;
  QString FUserName;
  const client::TCommand* FCommand = nullptr;
  widgets::TPageSetup FPrintSetup;
  bool FClosed = false;
};

}  // namespace zelq::studio
