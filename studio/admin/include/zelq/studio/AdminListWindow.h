#pragma once
// The list window of the administration windows: the objects of one owner in a banded grid
// under a tool bar (New, Edit, Copy, Delete, the members entry, Refresh), the single button
// Close in the status bar. What differs between the lists (the kind, the columns, the question,
// the windows its entries open through the opener table, the members entry a double click
// clicks) is a TListWindowRow. An entry whose window is not installed is disabled. Every entry
// first posts a pending cell edit; a cell's edit sends the kind's EDIT request and a refusal
// keeps the old value. User-interface thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"

class QStatusBar;

namespace zelq::studio {

// A further entry of a list window: its caption, the window of the focused record (with the
// owners and its name), whether the list is loaded again after it, and whether the grid's
// context menu has it too.
struct TListEntry {
  QString Caption, Window;
  bool Reload = false, Popup = true, SeparatorBefore = false;
  // The window works on the server's files: only an administrator opens it ("Not admin.").
  bool Admin = false;
};

struct TListWindowRow {
  client::TAdminKindId Kind = client::akTree;
  QString Window;    // "DatabaseTreesForm"
  QString Plural;    // the caption's kind word, "Trees"
  QString Question;  // "Delete tree?"
  std::vector<TAdminColumn> Columns;
  // The windows of the entries in the opener table (empty: no such entry); each takes the
  // owners and, but for New, the focused name.
  QString NewWindow, EditWindow, CopyWindow, MembersWindow;
  QString MembersCaption = "Items";
  // A double click clicks the members entry, else Edit.
  bool DoubleClickMembers = true;
  // The list is loaded again once the members' window closed (with MembersReloadOnOK: only when
  // it closed with OK).
  bool MembersReload = false, MembersReloadOnOK = false;
  std::vector<TListEntry> Extras;  // after the members entry, in order
  int Key = 0;                     // the column of the names
  // A delete loads the list again (the server renumbers what is left).
  bool DeleteReload = false;
};

class TAdminListWindow : public QDialog {
  Q_OBJECT
public:
  TAdminListWindow(TListWindowRow iRow, QWidget* iParent = nullptr);
  // Stores the owners, sets the caption (the kind word, ": " and the owners joined by "/") and
  // loads the list.
  void LoadOwners(const QStringList& iOwners);
  // Reloads, keeping iKeep (else the focused name) focused; false when the listing failed.
  bool LoadList(const QString& iKeep = {});
  TAdminGrid& Grid() const { return *FGrid; }

  void MenuNewClick();
  void MenuEditClick();
  void MenuCopyClick();
  void MenuDeleteClick();
  void MenuMembersClick();
  void MenuRefreshClick();
  void ButtonCloseClick() { done(QDialog::Accepted); }

  QToolBar* Bar;
  QAction *MenuNew, *MenuEdit, *MenuCopy, *MenuDelete, *MenuMembers, *MenuRefresh;
  QList<QAction*> MenuExtras;  // the row's Extras
  QMenu* Popup;                // "Popup" + the kind word
  QPushButton* ButtonClose;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;
  // A double click or Enter in the grid: the members entry, else Edit.
  virtual void DoubleClick();
  QString Section() const { return "Form\\" + FRow.Window; }
  std::vector<std::string> Owners() const;

private:
  void RunExtra(const TListEntry& iEntry);
  // New and Copy: an empty record for the object the dialog names, filled by one SHOW.
  void ShowNew(bool iOK);
  bool EditCell(int iRecord, int iColumn, const QString& iText);
  TListWindowRow FRow;
  QStringList FOwners;
  TAdminGrid* FGrid;
};

}  // namespace zelq::studio
