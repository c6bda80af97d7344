/*
 * Keeps a rich text document in step with a worksheet component whose stored state is the
 * properties Text (as RTF) and Fields (named values drawn from other components). Setting Text
 * reads the document, StoreDocument writes it back, and FLoadedText keeps the one from setting off
 * the other. Values go from the data components into the items and from there into the document's
 * fields, while pictures of charts are drawn anew when their charts change. TRichEditView shows
 * the component's own document, so each replacement is framed by DocumentReplacing and
 * DocumentChanged. Printing, PDF and the formats that know no fields work on copies.
 */
#include "RichText.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocumentWriter>

#include "GridChart/GridChart.h"
#include "MultiChart/MultiChart.h"
#include "zelq/data/Export.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/richtext/DocxFile.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/richtext/RtfReader.h"
#include "zelq/richtext/RtfWriter.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/DocumentPageSource.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kRichEditIntOptions =
    "ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
    "ioHelp,ioLayout,ioObject,ioObjectPrint,ioObjectExport,ioOverview";

namespace {

// The properties of one entry in Fields. UpdateFields, RichEditItemText and ShownData read entries
// by these names as plain strings, so a renamed property has to be renamed there too, or it reads
// as empty.
std::vector<TPropertyInfo> ItemProperties() {
  return {StringProperty("Name"),
          StringProperty("ObjectName"),
          IdentProperty("Kind", "dkNone", {"dkNone", "dkValue", "dkSum", "dkCount"}),
          StringProperty("Field"),
          StringsProperty("Filters"),
          BoolProperty("UseName"),
          StringProperty("Format"),
          Typed(StringProperty("Value"), "Variant")};
}

std::vector<TPropertyInfo> RichEditProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, false));
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean",
      [](const TComponent& c) { return QVariant(c.Value("BorderStyle").toString() == "cxcbsDefault"); },
      [](TComponent& c, const QVariant& v) {
        return c.SetValue("BorderStyle", v.toBool() ? "cxcbsDefault" : "cxcbsNone");
      });
  // Border only mirrors BorderStyle as a yes or no, so storing it would keep the same fact twice.
  border.Stored = srNever;
  TPropertyInfo fields = CollectionProperty("Fields", ItemProperties());
  fields.ItemClass = "TIntRichEditItem";
  fields.TypeName = "TIntRichEditCollection";
  Append(
      p,
      {Typed(IdentProperty("ActiveViewType", "vtSimple", {"vtSimple", "vtDraft", "vtPrintLayout"}),
             "TdxRichEditViewType"),
       Typed(IdentProperty("BorderStyle", "cxcbsDefault", {"cxcbsNone", "cxcbsDefault"}), "TcxControlBorderStyle"),
       border,
       Typed(IdentProperty("MeasurementUnit", "muInch", {"muInch", "muCentimeter", "muMillimeter", "muPoint"}),
             "TdxMeasurementUnit"),
       BoolProperty("ReadOnly"), StringProperty("Text"), fields, StringProperty("Printer"), StringsProperty("Help")});
  return p;
}

// A value as the items keep it: a number in its file form, a text as it is, nothing for null.
QVariant StoredValue(const client::TValue& iValue) {
  return iValue.IsNull() ? QString() : QString::fromStdString(iValue.AsString());
}

}  // namespace

// The text a field shows for an item. An empty value, an item without a format and a marker such
// as #NotFound pass through unchanged; with a format, a value that does not parse as a number does
// too.
QString RichEditItemText(const QVariantMap& iItem) {
  const QString value = iItem.value("Value").toString();
  const QString format = iItem.value("Format").toString();
  if (value.isEmpty() || format.isEmpty() || value.startsWith(QLatin1Char('#'))) return value;
  // Numbers are kept in their file form ("." and no thousands).
  bool number = false;
  // Parsing with the C locale matches the way values are kept: "12.5" is read the same on a
  // machine whose decimal sign is a comma. Only FormatDisplayNumber then gives the number its
  // shown form.
  const double d = QLocale::c().toDouble(value, &number);
  return number ? FormatDisplayNumber(format, d) : value;
}

// Copies properties, not the document itself: changes in the source's document are carried over
// only after its StoreDocument has put them into Text. Fields comes before Text so that the items
// are there when the new text is loaded and its fields are filled.
void CopyRichEditContent(const TIntRichEdit& iSource, TIntRichEdit& iDest) {
  for (const char* name : {"Fields", "ActiveViewType", "Text", "MeasurementUnit"})
    if (auto* frame = qobject_cast<TFrame*>(FrameOf(&iDest)))
      frame->SetProperty(iDest, name, iSource.Value(name));
    else
      iDest.SetValue(name, iSource.Value(name));
}

// Gives the index of the first item of that name in any case, or -1. An item at iExcept is passed
// over, so a caller can ask whether some other item has the name already.
int FindRichEditItem(const QVariantList& iItems, const QString& iName, int iExcept) {
  for (int i = 0; i < iItems.size(); ++i)
    if (i != iExcept && iItems[i].toMap().value("Name").toString().compare(iName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TIntRichEdit::TIntRichEdit(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

// Replaces the document by the one the text describes and fills its fields from the current items.
// The two signals must enclose the reading, because views hold a pointer to the old body until
// DocumentReplacing tells them to let go.
void TIntRichEdit::LoadText(const QString& iText) {
  // StoreDocument sets FLoadedText before it sets Text, so its own change ends here. Without this
  // the document being edited would be read anew from the text just written, and cursors into it
  // would be lost.
  if (iText == FLoadedText) return;
  FLoadedText = iText;
  // A text the reader cannot finish shows what it read; Text keeps its bytes.
  emit DocumentReplacing();
  richtext::ReadRtf(iText.toUtf8(), FDocument);
  UpdateDocumentFields();
  emit DocumentChanged();
}

// The base class decides first, and a refused value leaves the document untouched. Text is then
// read back from the property, so the document follows what was stored rather than what was passed
// in.
bool TIntRichEdit::SetValue(const QString& iName, const QVariant& iValue) {
  if (!TComponent::SetValue(iName, iValue)) return false;
  if (iName == QLatin1String("Text")) LoadText(Value("Text").toString());
  if (iName == QLatin1String("Fields")) UpdateDocumentFields();
  return true;
}

void TIntRichEdit::StoreDocument() {
  const QString text = QString::fromUtf8(richtext::WriteRtf(FDocument));
  // Must come before Text is set, as the comparison in LoadText depends on it.
  FLoadedText = text;
  if (auto* frame = qobject_cast<TFrame*>(FrameOf(this)))
    frame->SetProperty(*this, "Text", text);
  else
    TComponent::SetValue("Text", text);
}

// Asks the named components for their values and writes the answers into the items, then into the
// document. The items are this component's own, but the names are looked up in the frame of
// SourceRichEdit().
void TIntRichEdit::UpdateFields() {
  TIntRichEdit* source = SourceRichEdit();
  auto* frame = qobject_cast<TFrame*>(FrameOf(source));
  // While the frame is being read, a named component may not be there yet; the stored values stay
  // instead of turning into #NotFound.
  if (frame && frame->Loading()) return;
  QVariantList items = Fields();
  for (QVariant& entry : items) {
    QVariantMap item = entry.toMap();
    const QString object = item.value("ObjectName").toString();
    QVariant value;
    if (!frame) {
      // Failures are stored as values too. Their leading # makes RichEditItemText show them
      // without trying the item's format.
      value = QStringLiteral("#NotFrame");
    } else if (TComponent* component = frame->FindComponent(object); !component || object.isEmpty()) {
      value = QStringLiteral("#NotFound: ") + object;
    } else if (const IDirectValueSource* data = DirectSourceOf(component); !data) {
      value = QStringLiteral("#Invalid: ") + object;
    } else {
      value = StoredValue(data->DirectValue(DirectKindOfIdent(item.value("Kind").toString()),
                                            item.value("Field").toString(), item.value("Filters").toStringList(),
                                            item.value("UseName").toBool()));
    }
    // Both item and its map are copies out of a QVariant, so the changed map has to be put back
    // into the list.
    item["Value"] = value;
    entry = item;
  }
  // The values are the worksheet's state, not an edit: they change no undo step.
  TComponent::SetValue("Fields", items);
  // The call above goes to the base class and so passes by this class's SetValue, which would have
  // updated the document's fields.
  UpdateDocumentFields();
}

// Follows the same rule as UpdateDocumentFields: the case of the name does not matter, and an
// unknown name gives #NotFound.
QString TIntRichEdit::VariableText(const QString& iName) const {
  const QVariantList items = Fields();
  const int found = FindRichEditItem(items, iName);
  return found < 0 ? QStringLiteral("#NotFound") : RichEditItemText(items[found].toMap());
}

void TIntRichEdit::UpdateDocumentFields() {
  // Every variable's text once, by its name in any case (the first item of a name answers):
  // looking each field up in the items would cost the items' count for every field.
  QHash<QString, QString> texts;
  const QVariantList items = Fields();
  for (const QVariant& entry : items) {
    const QVariantMap item = entry.toMap();
    const QString key = item.value("Name").toString().toCaseFolded();
    // Keeping the first entry gives the same answer as FindRichEditItem when two items share a
    // name; a plain insert would let the last one win.
    if (!texts.contains(key)) texts.insert(key, RichEditItemText(item));
  }
  const auto text = [&texts](const QString& iName) {
    const auto found = texts.constFind(iName.toCaseFolded());
    return found == texts.constEnd() ? QStringLiteral("#NotFound") : *found;
  };
  richtext::UpdateFields(FDocument.Body(), text);
  // Headers and footers are documents of their own, which the pass over the body does not reach.
  for (int k = 0; k < richtext::HeaderKindCount; ++k)
    if (FDocument.HasHeader(richtext::THeaderKind(k)))
      richtext::UpdateFields(FDocument.Header(richtext::THeaderKind(k)), text);
}

namespace {
// A chart's picture of that size, or none for a component that is no chart.
QImage ChartPictureOf(TComponent* iComponent, QSize iSize) {
  // A null component fails both casts, so a name that is not found ends in an empty picture as
  // well.
  if (auto* chart = qobject_cast<TIntChart*>(iComponent)) return chart->Picture(iSize);
  if (auto* multi = qobject_cast<TIntMultiChart*>(iComponent)) return multi->Picture(iSize);
  return {};
}
}  // namespace

// Draws the charts' pictures in the body anew. Such a picture carries its chart and size in its
// shape name, as in "Chart1=320,200". An empty iName means all charts, and iCheck leaves out
// pictures whose noted size still fits. Only the document changes here; Text follows when
// StoreDocument is called.
void TIntRichEdit::UpdateCharts(const QString& iName, bool iCheck) {
  auto* frame = qobject_cast<TFrame*>(FrameOf(SourceRichEdit()));
  if (!frame) return;
  QTextDocument* body = FDocument.Body();
  // Changes are collected first and applied after the walk, since a new format can split or join
  // the fragments the iterators stand on.
  std::vector<std::pair<int, QTextImageFormat>> changes;
  for (QTextBlock block = body->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString shape = format.stringProperty(richtext::fpShapeName);
      const QString chart = shape.section(QLatin1Char('='), 0, 0).trimmed();
      if (chart.isEmpty() || (!iName.trimmed().isEmpty() && chart.compare(iName.trimmed(), Qt::CaseInsensitive) != 0))
        continue;
      // Starting from the old format keeps the picture's size and other properties; only its name,
      // picture format and shape name are replaced below.
      QTextImageFormat image = format.toImageFormat();
      const QSize size(qRound(richtext::PictureExtent(image.width())), qRound(richtext::PictureExtent(image.height())));
      const QString named = QString("%1=%2,%3").arg(chart).arg(size.width()).arg(size.height());
      // Compares just the part after the equals sign: "320,200" against the present size. A
      // difference means the picture was resized since it was drawn.
      if (iCheck && shape.section(QLatin1Char('='), 1).trimmed() == named.section(QLatin1Char('='), 1)) continue;
      const QImage picture = ChartPictureOf(frame->FindComponent(chart), size);
      // The chart may be gone or be no chart; the picture already in the document then stays.
      if (picture.isNull()) continue;
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      picture.save(&buffer, "PNG");
      image.setName(richtext::AddPicture(body, bytes));
      image.setProperty(richtext::fpPictureFormat, QStringLiteral("png"));
      image.setProperty(richtext::fpShapeName, named);
      // Neighbouring characters of equal format form one fragment, so the same picture twice in a
      // row has length 2 and needs a change at each position.
      for (int i = 0; i < it.fragment().length(); ++i) changes.emplace_back(it.fragment().position() + i, image);
    }
  if (changes.empty()) return;
  QTextCursor cursor(body);
  // One edit block makes all the new pictures a single undo step. Setting a format moves no
  // characters, so the collected positions hold throughout the loop.
  cursor.beginEditBlock();
  for (const auto& [position, image] : changes) {
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(image);
  }
  cursor.endEditBlock();
}

// The field gets its present text at once, so it need not wait for the next UpdateDocumentFields;
// a name without an item shows #NotFound.
void TIntRichEdit::InsertDocumentField(QTextCursor& ioCursor, const QString& iName) {
  richtext::InsertField(ioCursor, QStringLiteral("DOCVARIABLE ") + iName, VariableText(iName));
}

namespace {
// Fields are objects only this program paints: the other formats get their texts.
void FlattenFields(QTextDocument* ioDocument) {
  auto fields = richtext::FieldsOf(ioDocument);
  QTextCursor cursor(ioDocument);
  // Goes from the last field to the first, because a result can be longer than the one character
  // it replaces. With fields at 5 and 9, putting "12500" at 5 first would shift the second field
  // to 13.
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    cursor.setPosition(field->Position);
    cursor.setPosition(field->Position + 1, QTextCursor::KeepAnchor);
    QTextCharFormat format = cursor.charFormat();
    // The format is taken from the field's character to keep its font and colour; with the object
    // type left in, the inserted text would still be marked as a field.
    format.setObjectType(QTextFormat::NoObject);
    cursor.insertText(field->Result, format);
  }
}
}  // namespace

// The suffix, in any case, chooses the format, and an unknown one returns false before a file is
// touched. DOCX and RTF are written from the document itself by writers of this program; the
// others go through Qt.
bool TIntRichEdit::Export(const QString& iFile) {
  const QString suffix = QFileInfo(iFile).suffix().toLower();
  QByteArray bytes;
  if (suffix == QLatin1String("docx")) {
    bytes = richtext::WriteDocx(FDocument);
  } else if (suffix == QLatin1String("rtf")) {
    bytes = richtext::WriteRtf(FDocument);
  } else if (suffix == QLatin1String("txt") || suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
             suffix == QLatin1String("odt")) {
    richtext::TRichDocument copy;
    // The fields are flattened in a copy, so the document on screen keeps its live ones.
    copy.CopyFrom(FDocument);
    FlattenFields(copy.Body());
    if (suffix == QLatin1String("txt"))
      bytes = copy.Body()->toPlainText().toUtf8();
    else if (suffix != QLatin1String("odt"))
      bytes = copy.Body()->toHtml().toUtf8();
    else {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QTextDocumentWriter writer(&buffer, "odf");
      if (!writer.write(copy.Body())) return false;
    }
  } else {
    return false;
  }
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short
  // write leaves an existing file as it was.
  QSaveFile file(iFile);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The pages come from a copy, so setting page numbers does not touch the shown document. The copy
// is shared with the page source, because the body reference and the raw pointer in the bands must
// stay valid after this method returns.
std::unique_ptr<widgets::IPageSource> TIntRichEdit::PrintPages() {
  auto copy = std::make_shared<richtext::TRichDocument>();
  copy->CopyFrom(FDocument);
  const richtext::TPaper& paper = FDocument.Paper;
  // The text area is the paper less its margins. A twip is 1/1440 inch: 12240 wide with margins of
  // 1440 on both sides leaves 9360, or 6.5 inches.
  const QSizeF page(richtext::TwipsToPixels(paper.Width - paper.MarginLeft - paper.MarginRight),
                    richtext::TwipsToPixels(paper.Height - paper.MarginTop - paper.MarginBottom));
  QTextDocument& body = *copy->Body();
  auto pages = std::make_unique<widgets::TDocumentPageSource>(body, page, copy);
  // The first page's band replaces the default one when the document asks for it (empty when it
  // has none); even pages take theirs when there is one.
  richtext::TRichDocument* document = copy.get();
  auto band = [document](richtext::THeaderKind iDefault, richtext::THeaderKind iFirst, richtext::THeaderKind iEven) {
    // Captures by value, since the kinds are parameters of the outer lambda and are gone when a
    // page is painted. iPage counts from 0, so a remainder of 1 means an even printed page: iPage
    // 1 is page 2.
    return [=](int iPage) -> QTextDocument* {
      richtext::THeaderKind kind = iDefault;
      if (iPage == 0 && document->TitlePage)
        kind = iFirst;
      else if (iPage % 2 == 1 && document->HasHeader(iEven))
        kind = iEven;
      return document->HasHeader(kind) ? document->Header(kind) : nullptr;
    };
  };
  // One band document serves many pages, so its page number and count are set for the page about
  // to be shown.
  pages->SetBands(
      {band(richtext::hkHeader, richtext::hkHeaderFirst, richtext::hkHeaderEven),
       band(richtext::hkFooter, richtext::hkFooterFirst, richtext::hkFooterEven),
       [](QTextDocument& ioBand, int iPage, int iCount) { richtext::SetShownPage(&ioBand, iPage, iCount); }});
  return pages;
}

// The Printer property decides the setup. When it is empty, the orientation comes from the
// document's paper.
widgets::TPageSetup TIntRichEdit::PrintSetup() const {
  widgets::TPageSetup setup;
  setup.FromText(Value("Printer").toString().toStdString());
  // Without settings of its own the print takes the document's paper.
  if (Value("Printer").toString().isEmpty())
    setup.Orientation = FDocument.Paper.Landscape ? widgets::TPageSetup::poLandscape : widgets::TPageSetup::poPortrait;
  return setup;
}

void TIntRichEdit::PrintComponent(bool iDialog) {
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  widgets::Print(*pages, PrintSetup(), iDialog, nullptr, widgets::ComponentPrintTexts(Name()));
}

// Takes the same pages and setup as PrintComponent, so both give the same layout.
bool TIntRichEdit::PDF(const QString& iFile, const QString& iOptions, QString* oError) {
  const std::unique_ptr<widgets::IPageSource> pages = PrintPages();
  return widgets::WritePdf(*pages, iFile, PrintSetup(), widgets::TPdfOptions::FromText(iOptions), oError,
                           widgets::ComponentPrintTexts(Name()));
}

// Hands the drop to the dropped component, which gets this component's name and the place. It is
// refused while Editor is set, in a locked frame, without the DropToRichEdit option, or when the
// component gives no direct values.
bool TIntRichEdit::DropComponent(TComponent& iDropped, const QPoint& iAt) {
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  if (Editor || (frame && frame->Locked()) || !iDropped.HasIntOption("DropToRichEdit")) return false;
  IDirectValueSource* source = DirectSourceOf(&iDropped);
  if (!source) return false;
  source->OpenDirect(dtRichEdit, Name(), iAt.x(), iAt.y());
  return true;
}

bool TIntRichEdit::Import(const QString& iFile) {
  emit DocumentReplacing();
  if (!richtext::ReadDocumentFile(iFile, FDocument)) {
    // Also sent on failure, since the views took an empty document on DocumentReplacing and would
    // stay on it. The message comes afterwards, and Text is left unchanged.
    emit DocumentChanged();
    ShowDataMessage(LnFormat("Unable to import file \"%S\".", {iFile}));
    return false;
  }
  // Comes before storing, so the RTF kept in Text already holds the fields' present results.
  UpdateDocumentFields();
  StoreDocument();
  emit DocumentChanged();
  return true;
}

void TIntRichEdit::ExportWithDialog() {
  // The entry added below goes in at the third place, so this list must have at least two kinds.
  std::vector<data::TExportKind> kinds = data::ExportKinds(data::erRichEdit);
  // The open document stands in for the word processor's older format.
  kinds.insert(kinds.begin() + 2, {"ODT File", ".odt"});
  // The component may be deleted before the callback runs; the pointer is then null and the export
  // reports a failed write.
  QPointer<TIntRichEdit> self(this);
  widgets::ExportWithSaveDialog(
      DataHost().Window, kinds, Name(),
      [self](const QString& iFile) { return self && self->Export(iFile) ? data::esWritten : data::esWriteFailed; },
      [](const QString& iMessage) { ShowDataMessage(iMessage); });
}

// Brings values and pictures up to date on the worksheet's notices. Refresh, chart and skin
// notices are ignored while the frame is loading, when the components they concern may not all be
// there. iCheck is false throughout, because a chart can look different at an unchanged size.
void TIntRichEdit::Messenger(const TMessenger& iNotice) {
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  const bool loading = frame && frame->Loading();
  switch (iNotice.Kind) {
    case mkDirectRefresh:
      if (loading) break;
      UpdateFields();
      UpdateCharts({}, false);
      break;
    case mkChartChange:
      // Parameter1 names the chart that changed, so pictures of other charts are not drawn again.
      if (!loading) UpdateCharts(iNotice.Parameter1, false);
      break;
    case mkSkinChange:
      if (!loading) UpdateCharts({}, false);
      break;
    // The worksheet has been read: its charts are drawn, its values stay as stored.
    case mkUpdateCharts: UpdateCharts({}, false); break;
    default: break;
  }
}

void TIntRichEdit::Init(IDesignHost&) {
  // The first entry spells out its type because the list's element type is deduced from it; the
  // bare braces after it could not supply one.
  for (const auto& [name, value] : {std::pair<const char*, QVariant>{"Align", "alClient"},
                                    {"BorderStyle", "cxcbsDefault"},
                                    {"MeasurementUnit", "muCentimeter"},
                                    {"ReadOnly", true}}) {
    if (auto* frame = qobject_cast<TFrame*>(FrameOf(this)))
      frame->SetProperty(*this, name, value);
    else
      SetValue(name, value);
  }
}

// Refused while Editor is set, outside design mode and in a locked frame; otherwise the host's
// answer is returned.
bool TIntRichEdit::OpenEditor(IDesignHost& iHost) {
  auto* frame = qobject_cast<TFrame*>(FrameOf(this));
  return !Editor && iHost.DesignMode() && !(frame && frame->Locked()) &&
         iHost.OpenEditorWindow("TEditorRichEditForm", *this);
}

// Shows the component's body itself and not a copy, so new field texts and chart pictures appear
// without a reload. The price is that the view must let go of the body whenever it is replaced,
// which the two connections see to.
TRichEditView::TRichEditView(TIntRichEdit& iRichEdit, QWidget* iParent) : QTextEdit(iParent), FRichEdit(&iRichEdit) {
  setObjectName(iRichEdit.Name());
  setReadOnly(true);
  setDocument(iRichEdit.Document().Body());
  // The shown document is about to be freed: an empty one of the view's own stands in until
  // the new one is there.
  connect(&iRichEdit, &TIntRichEdit::DocumentReplacing, this, [this] {
    if (!FPlaceholder) FPlaceholder = new QTextDocument(this);
    setDocument(FPlaceholder);
  });
  connect(&iRichEdit, &TIntRichEdit::DocumentChanged, this, [this] {
    if (FRichEdit) setDocument(FRichEdit->Document().Body());
  });
}

// Describes what the view shows as JSON. "fields" are the component's items with raw value and
// formatted text, "docFields" the results standing in the document; the two differ if the document
// was not updated after the items changed.
QJsonObject TRichEditView::ShownData() const {
  QJsonObject data;
  if (!FRichEdit) return data;
  data["text"] = document()->toPlainText();
  data["readOnly"] = FRichEdit->Value("ReadOnly").toBool();
  QJsonArray fields;
  for (const QVariant& entry : FRichEdit->Fields()) {
    const QVariantMap item = entry.toMap();
    fields.append(QJsonObject{{"name", item.value("Name").toString()},
                              {"value", item.value("Value").toString()},
                              {"text", RichEditItemText(item)}});
  }
  data["fields"] = fields;
  QJsonArray docFields;
  for (const auto& field : richtext::FieldsOf(document()))
    docFields.append(QJsonObject{{"name", richtext::FieldVariable(field.Code)}, {"result", field.Result}});
  data["docFields"] = docFields;
  // The pictures where the view shows them: a cursor before each gives its place.
  QJsonArray pictures;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QTextImageFormat image = format.toImageFormat();
      QTextCursor cursor(document());
      cursor.setPosition(it.fragment().position());
      const QRect at = cursorRect(cursor);
      // The picture stands on the bottom of its line, so its top is counted up from the cursor's
      // bottom: 119 with a height of 80 gives 119 - 80 + 1 = 40. cursorRect answers in the
      // viewport's coordinates, hence the mapping to the view's.
      const QPoint corner = viewport()->mapTo(this, QPoint(at.left(), at.bottom() - qRound(image.height()) + 1));
      pictures.append(
          QJsonObject{{"name", image.stringProperty(richtext::fpShapeName)},
                      {"rect", QJsonArray{corner.x(), corner.y(), qRound(image.width()), qRound(image.height())}}});
    }
  data["pictures"] = pictures;
  return data;
}

namespace {

// A component of another class gets a plain widget, so the common settings have something to apply
// to in either case.
QWidget* MakeRichEditView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* richEdit = qobject_cast<TIntRichEdit*>(&iComponent);
  QWidget* w = richEdit ? static_cast<QWidget*>(new TRichEditView(*richEdit, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace

// Completes the catalogue's entry for the class with its options, properties and factory, then
// adds it together with the function that makes its view. The entry is moved into the row, so
// changes to it must come before the last line.
void AddRichEditKinds(widgets::TKindTable& ioTable) {
  TComponentClass richEdit = widgets::CatalogueClass(ioTable, widgets::prStudio, "TIntRichEdit");
  richEdit.IntOptions = kRichEditIntOptions;
  richEdit.Properties = RichEditProperties();
  richEdit.Create = [](const TComponentClass& cls, QObject* p) { return new TIntRichEdit(cls, p); };
  richEdit.DirectRefresh = true;
  // A list column already given by the catalogue is kept; the studio's own is only the fallback.
  if (richEdit.InspectorList.isEmpty()) richEdit.InspectorList = StudioListColumn("TIntRichEdit");
  ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(richEdit), MakeRichEditView));
}

}  // namespace zelq::studio
