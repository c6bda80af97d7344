#pragma once
// The import dialogs: a delimited text file of the server's file repository read into a tree,
// the items of a dimension, the records of a table (and, built on the same window, a
// distribution). TDatabaseImportForm is the window they share: the tool bar "Import" (Open and
// Save of a definition file, Assign, Ascending, Refresh, Show Command), the options panel made
// from the kind's row of options, the grid that maps the target's fields to the file's columns,
// and Import and Close. It stays open through any number of imports.
//
// The File is a repository path. Its browse button picks one with the server file dialog; its
// upload button sends a local file into the repository's "Import" folder (SET FILE, decoded by
// its byte order mark, else as UTF-8 when valid, else as Windows-1252). The header names of the
// column list come from the file's first line (GET FILE); a File with wildcards looks at the
// first matching file of its folder (SHOW FILES).
//
// The handlers a button runs are public, and every dialog it would open is a hook that tests set,
// so that nothing waits in a nested loop. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "zelq/client/ImportLines.h"
#include "zelq/files/ServerFiles.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace zelq::studio {

class TDatabaseImportForm : public QDialog {
  Q_OBJECT
public:
  TDatabaseImportForm(client::TImportKind iKind, QWidget* iParent = nullptr);
  client::TImportKind Kind() const { return FKind; }

  // The options and rows as the controls hold them (an edit in progress handed over first).
  client::TImportSettings Settings() const;
  // The request that Import sends and Show Command shows.
  client::TLines Request();
  const std::vector<client::TImportRow>& Rows() const { return FSettings.Rows; }
  // The header names of the file's first line as last read.
  const std::vector<std::string>& Headers() const { return FHeaders; }
  // The repository file the column list was read from (the first match of a wildcard).
  const QString& HeaderFile() const { return FHeaderFile; }
  // The shown text of an entry of a row's column list (0: "<None>").
  QString ColumnText(int iRow, int iEntry) const;
  // A row's choice by its value ("Column3", "<Fixed>"); the table's fixed text.
  void SetColumn(int iRow, const QString& iValue);
  void SetFixed(int iRow, const QString& iText);
  // An option's control by its key ("FieldSeparator"), and its value set as a user would.
  QWidget* OptionControl(const QString& iKey) const;
  void SetOption(const QString& iKey, const QString& iValue);

  void EditFileButtonClick();
  void EditFileUploadClick();
  void EditFileEditValueChanged();
  void MenuOpenClick();
  void MenuSaveClick();
  void MenuAssignClick();
  void MenuAscendingClick();
  void MenuRefreshClick();
  void MenuShowCommandClick();
  void ButtonImportClick();
  void ButtonCloseClick() { close(); }

  // The dialogs of the handlers; null: the program's own. Each gives an empty text when
  // cancelled: a repository path (iFocused the File shown), a local file to upload, a local
  // definition file to open or to save to (iFilter in Qt's form, iSuffix without the dot).
  std::function<QString(const QString& iFocused)> AskServerFile;
  std::function<QString()> AskUploadFile;
  std::function<QString(const QString& iFilter)> AskOpenDefinition;
  std::function<QString(const QString& iFilter, const QString& iSuffix)> AskSaveDefinition;

  QToolBar* BarImport = nullptr;
  QAction *MenuOpen = nullptr, *MenuSave = nullptr, *MenuAssign = nullptr, *MenuAscending = nullptr,
          *MenuRefresh = nullptr, *MenuShowCommand = nullptr;
  QWidget* PanelSettings = nullptr;
  QLineEdit* EditFile = nullptr;
  QToolButton *EditFileButton = nullptr, *EditFileUpload = nullptr;
  QTableWidget* GridFieldsView = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton *ButtonImport = nullptr, *ButtonClose = nullptr;

protected:
  // The entry method's work: the target's names in the kind's order, the caption's names
  // (joined by "/"), and the rows.
  void LoadTarget(const QStringList& iTargets, const QString& iNames, std::vector<client::TImportRow> iRows);
  // A dimension's rows of a tree, dimension or distribution: the kind's keys shown translated,
  // the captions as the dimension names them (SHOW DIMENSION, failures not shown).
  std::vector<client::TImportRow> DimensionRows(const QString& iDimension);
  void done(int iResult) override;

private:
  QString Section() const;
  QString DefinitionFilter() const;
  void AddOption(const client::TImportOption& iOption, QFormLayout& ioPanel);
  QString OptionValue(const client::TImportOption& iOption) const;
  void PutOption(const client::TImportOption& iOption, const QString& iValue);
  // The options from the controls into FSettings.
  void TakeOptions() const;
  void ShowRows();
  void ShowFixed(int iRow);
  // Reads the file's first line anew when iRead (or the File changed), then relabels the column
  // lists and the Coding's first entry; skipped while a definition file is applied.
  void RefreshColumns(bool iRead);
  bool ReadHeaderFile(const QString& iFile);
  void Unfocus();
  bool Upload(const QString& iLocal);

  client::TImportKind FKind;
  const client::TImportKindRow& FRow;
  QStringList FTargets;
  QString FCaption;
  mutable client::TImportSettings FSettings;
  std::map<QString, QWidget*> FControls;
  QComboBox* FCoding = nullptr;
  bool FUpdate = false;
  std::vector<std::string> FHeaders;
  std::string FEncoding;
  QString FReadFile;    // the File text the header was read for
  QString FHeaderFile;  // the repository file it came from
  std::string FFirstLine;
  std::vector<std::string> FColumnValues;
  bool FImported = false;  // an import succeeded: the window closes with OK
};

class TDatabaseImportTreeForm : public TDatabaseImportForm {
  Q_OBJECT
public:
  explicit TDatabaseImportTreeForm(QWidget* iParent = nullptr);
  void LoadTree(const QString& iDimension, const QString& iTree);
};

class TDatabaseImportDimensionForm : public TDatabaseImportForm {
  Q_OBJECT
public:
  explicit TDatabaseImportDimensionForm(QWidget* iParent = nullptr);
  void LoadDimension(const QString& iDimension);
};

class TDatabaseImportTableForm : public TDatabaseImportForm {
  Q_OBJECT
public:
  explicit TDatabaseImportTableForm(QWidget* iParent = nullptr);
  void LoadTable(const QString& iTable);
};

// The whole repository for the server file dialogs, one folder at a time, paths from its top;
// and the data host's connection for them.
const files::TFilesRules& RepositoryRules();
files::TServerAccess RepositoryAccess();

// The openers' check before an import window is made: the administrator right, else "Not
// admin." is shown and false given. (The server reads the file from its own repository, so the
// connection may be to any machine.)
bool ImportAllowed();

// Installs "DatabaseImportTreeForm.LoadTree", "DatabaseImportDimensionForm.LoadDimension" and
// "DatabaseImportTableForm.LoadTable".
void InstallImportWindows();

}  // namespace zelq::studio
