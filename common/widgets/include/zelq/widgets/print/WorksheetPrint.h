#pragma once
// A worksheet printed as a composition of its printable components, and the printer settings
// dialog of a worksheet (TEditorPrinterForm): which components print, in which order, under
// which caption and whether each starts a new page (the frame's PrinterObjects, PrinterCaption
// and PrinterPageBreak). The printing commands of the main windows (IPrintCommands) are made
// from a program's rules: which components print in which order, and the page source of a
// component. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "zelq/client/IniStore.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/widgets/DesignerCommands.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/print/Printing.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelq::widgets {

// The components of a worksheet that may print ("ioObjectPrint"), sorted by name without case.
std::vector<model::TComponent*> PrintableComponents(model::TFrame& iFrame);
// The studio's order: the names of PrinterObjects that name a printable component (names
// compared trimmed, without case), each once.
std::vector<model::TComponent*> PrinterObjectsOrder(model::TFrame& iFrame);

class TEditorPrinterForm : public QDialog {
  Q_OBJECT
public:
  TEditorPrinterForm(QWidget* iParent = nullptr, std::function<client::TIniStore()> iLoad = {},
                     std::function<void(const client::TIniStore&)> iSave = {}, TPictureList iPictures = plStudioMenus);
  void LoadFrame(model::TFrame* iFrame);
  // The selected source rows appended (each name once); the first appended one focused.
  void AddSelected();
  void DeleteSelected();
  // Up, Down, First, Last on the focused destination row: swaps, not shifts.
  void MoveFocused(int iHow);
  void ButtonOKClick();
  QStringList Destination() const;
  QTreeWidget *GridSourceView, *GridDestinationView;
  QLineEdit* EditCaption;
  QCheckBox* EditPageBreak;
  QToolBar* BarDestination;
  QAction *MenuDelete, *MenuFirst, *MenuUp, *MenuDown, *MenuLast;
  QPushButton *ButtonOK, *ButtonCancel;
  enum { mvFirst, mvUp, mvDown, mvLast };

protected:
  void done(int iResult) override;

private:
  // A row of a grid: the component's name and, in its Kind column, its kind's picture and iKind.
  QTreeWidgetItem* AddRow(QTreeWidget* iGrid, const QString& iName, const QString& iKind, const model::TComponent* iOf);
  QPointer<model::TFrame> FFrame;
  TPictureList FPictures;
  std::function<client::TIniStore()> FLoad;
  std::function<void(const client::TIniStore&)> FSave;
};

// The printing of a program: its order of components and the page source of each (null: the
// component does not print).
struct TPrintRules {
  std::function<std::vector<model::TComponent*>(model::TFrame&)> Order;
  std::function<std::unique_ptr<IPageSource>(model::TComponent&)> Source;
  std::function<TPageSetup(model::TComponent&)> Setup;
  // The worksheet's page break rule (true: every component on a new page).
  std::function<bool(model::TFrame&)> PageBreak;
  model::IUserPrompt* Prompt = nullptr;
  QWidget* Window = nullptr;
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
  TPrintTexts Texts;
  TPictureList Pictures = plStudioMenus;  // the kinds' pictures in Printer Settings
  // What prints when the order gives nothing (the worksheet itself); null: "Nothing to print.".
  std::function<std::unique_ptr<IPageSource>(model::TFrame&)> Whole;
  // Lines above every component's own (the worksheet's caption and filters); none when empty.
  std::function<QStringList(model::TFrame&)> Head;
  // The preview in place of the print dialog; afterwards KeepSetup gets the setup chosen there.
  bool Preview = false;
  std::function<void(model::TFrame&, const TPageSetup&)> KeepSetup;
};

// The studio's worksheet print: the components of PrinterObjects in that order that print as
// pages (IPrintPages; none of them: the worksheet's picture, iPicture), each in the worksheet's
// page setup (its Printer text), under its PrinterCaption and the texts of its printing
// filters, a new page for each when PrinterPageBreak; shown in the preview, after which the
// setup chosen there is the worksheet's Printer and the worksheet is modified.
TPrintRules StudioPrintRules(model::IUserPrompt* iPrompt, QWidget* iWindow,
                             std::function<client::TIniStore()> iLoadStore,
                             std::function<void(const client::TIniStore&)> iSaveStore,
                             std::function<QImage(model::TFrame&)> iPicture);

class TWorksheetPrinting : public IPrintCommands {
public:
  explicit TWorksheetPrinting(TPrintRules iRules) : FRules(std::move(iRules)) {}
  void PrinterSettings(model::TFrame& iFrame) override;
  // "Nothing to print." when no component prints; else the print dialog or the preview (none
  // with ZELQ_PRINT_TO: that PDF) and every component in the order.
  void Print(model::TFrame& iFrame) override;
  // The same components as one PDF file with the options' text (Author, Compress, Password,
  // Title ...), without a dialog; false with the reason ("Nothing to print." when nothing prints).
  bool PDF(model::TFrame& iFrame, const QString& iFile, const QString& iOptions, QString* oError = nullptr);
  TPrintRules& Rules() { return FRules; }

private:
  TPrintRules FRules;
  // What prints of the worksheet: the sources in order, their setups and the document's texts.
  struct TWorksheetPages {
    std::vector<std::unique_ptr<IPageSource>> Sources;
    std::vector<const IPageSource*> List;
    std::vector<TPageSetup> Setups;
    TPrintTexts Texts;
    bool PageBreak = true;
  };
  TWorksheetPages Pages(model::TFrame& iFrame) const;
};

// Several sources one after another (as RenderPageSources lays them out) as one PDF file, as
// WritePdf writes one.
bool WritePdfSources(const std::vector<const IPageSource*>& iSources, const std::vector<TPageSetup>& iSetups,
                     bool iPageBreak, const QString& iFile, const TPdfOptions& iOptions, QString* oError,
                     const TPrintTexts& iTexts);

}  // namespace zelq::widgets
