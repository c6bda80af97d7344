#pragma once
// The studio's format text TIntRichEdit: a document kept as RTF in Text, whose DOCVARIABLE
// fields show the values of the worksheet's data components through the items of Fields
// (TIntRichEditItem: a component, a result field, value, sum or count, filters, a format). The
// items' values are taken again on mkDirectRefresh (not while the worksheet is read) and are
// written with the worksheet, so a document opened before its sources connect shows the last
// ones. The worksheet shows the document read-only; exports write DOCX, RTF, ODT, HTML or text.
// User-interface thread only.
#include <QJsonObject>
#include <QPointer>
#include <QTextEdit>

#include "zelq/model/ClickTargets.h"
#include "zelq/model/Component.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Messenger.h"
#include "zelq/richtext/RichDocument.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/UiTestDriver.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::studio {

class TIntRichEdit : public model::TComponent,
                     public model::IMessengerReceiver,
                     public model::IPrintable,
                     public model::IExportable,
                     public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(
      zelq::model::IMessengerReceiver zelq::model::IPrintable zelq::model::IExportable zelq::widgets::IPrintPages)
public:
  TIntRichEdit(const model::TComponentClass& iClass, QObject* iParent);

  richtext::TRichDocument& Document() { return FDocument; }
  QVariantList Fields() const { return Value("Fields").toList(); }
  // The editing copy inside the document editor: field lookups use its source's worksheet.
  bool Editor = false;
  QPointer<TIntRichEdit> Source;
  TIntRichEdit* SourceRichEdit() { return Editor && Source ? Source.data() : this; }

  // Every item's Value again, in order (nothing while the worksheet is read).
  void UpdateFields();
  // The text of a document variable: its item's value as shown, "#NotFound" for none.
  QString VariableText(const QString& iName) const;
  // The document's chart pictures drawn again from the worksheet's charts: every shape named
  // "Chart=W,H" whose chart is iName (trimmed, any case; every chart when empty). With iCheck a
  // picture of its size already is kept. The document changes, Text does not: the worksheet
  // keeps the text as it was read.
  void UpdateCharts(const QString& iName, bool iCheck);
  // The document's fields ask for their texts again.
  void UpdateDocumentFields();
  // A DOCVARIABLE field of the item's name at the cursor.
  void InsertDocumentField(QTextCursor& ioCursor, const QString& iName);
  // The document as the file's suffix says (.docx, .rtf, .odt, .html or .htm, .txt); false,
  // with the message shown, when it cannot be written.
  bool Export(const QString& iFile);
  // A document file (.docx, .rtf, .html, .txt) as the new document, one edit of the worksheet;
  // false, with "Unable to import file" shown and nothing changed, when it cannot be read.
  bool Import(const QString& iFile);
  // The save dialog over the kinds Export writes, then the export; a failure is shown.
  void ExportWithDialog() override;
  // The document's pages as a PDF file with the options' text (Author, Compress, Creator,
  // Keywords, Password, Subject, Title); false, with oError, when it cannot be written.
  bool PDF(const QString& iFile, const QString& iOptions, QString* oError = nullptr);
  // The document's pages, laid out on a copy (the view keeps its layout), in the settings of
  // Printer, else on the document's paper.
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override;
  // The pages printed (with ZELQ_PRINT_TO into that PDF file).
  void PrintComponent(bool iDialog) override;
  // The document's text changed by an editor: Text again, as one edit of the worksheet.
  void StoreDocument();

  // A data component dropped on the document (its IntOptions hold "ioDropToRichEdit", and the
  // worksheet is not locked) opens its cell window for the focused record, which makes the data
  // field; false when it takes no such drop.
  bool DropComponent(model::TComponent& iDropped, const QPoint& iAt);

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Messenger(const model::TMessenger& iNotice) override;
  void Init(model::IDesignHost& iHost) override;
  // The document editor, in design mode on a worksheet that is not locked; the editing copy
  // opens none.
  bool OpenEditor(model::IDesignHost& iHost) override;

signals:
  // Before the document's texts are replaced by new ones (their QTextDocuments are freed), and
  // after.
  void DocumentReplacing();
  void DocumentChanged();

private:
  void LoadText(const QString& iText);
  richtext::TRichDocument FDocument;
  QString FLoadedText;  // the Text the document was read from
};

// iDest's Fields, ActiveViewType, Text and MeasurementUnit := iSource's: how the document
// editor fills its editing copy and writes the result back.
void CopyRichEditContent(const TIntRichEdit& iSource, TIntRichEdit& iDest);

// An item's value as the document shows it: a number by its Format (when it has one), any
// other value as its text, nothing for none.
QString RichEditItemText(const QVariantMap& iItem);
// The first item of that name (any case, not trimmed) other than iExcept; -1 for none.
int FindRichEditItem(const QVariantList& iItems, const QString& iName, int iExcept = -1);

// The worksheet's view of a format text: the document, read-only, as the component holds it.
class TRichEditView : public QTextEdit, public widgets::IShownData {
  Q_OBJECT
public:
  TRichEditView(TIntRichEdit& iRichEdit, QWidget* iParent);
  QJsonObject ShownData() const override;

private:
  QPointer<TIntRichEdit> FRichEdit;
  QTextDocument* FPlaceholder = nullptr;
};

void AddRichEditKinds(widgets::TKindTable& ioTable);
extern const char* const kRichEditIntOptions;

}  // namespace zelq::studio
