#pragma once
// Direct values: one number or text that a data component answers from the result it has
// already loaded (the value of a field in the first matching record, the sum of a number field,
// the count of records, over the records whose text fields match name=value filters), without a
// request. Here are their words (kinds and the direct field names of the documents), the
// interface the data components implement (IDirectValueSource, found with qobject_cast), the
// link object a tile holds for each linked text or colour (TIntDirectLink), and the hook through
// which a data component opens the cell window of a document for its focused record.
//
// A link is stored as six rows of its owner below the link's path (ColorLink.Name,
// ColorLink.Kind, ColorLink.Field, ColorLink.Filters, ColorLink.UseName, ColorLink.Format;
// DirectLinkProperties) and shown in the inspector as one row of type "TIntDirectLink"; its
// Value and Text live only while the worksheet is open. User-interface thread only; the words
// are pure functions.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/model/Component.h"

namespace zelq::model {

class TInspectorTarget;
using client::TDirectKind;

// The three document components that hold direct fields.
enum TDirectTarget { dtFlowChart, dtRichEdit, dtSpreadSheet };

// "None", "Value", "Sum", "Count"; "None" for any other value.
QString DirectKindToText(TDirectKind iKind);
// The exact, case-sensitive kind name; anything else gives dkNone.
TDirectKind TextToDirectKind(const QString& iText);
// The identifiers the worksheet file keeps ("dkNone" ... "dkCount") and back (dkNone for others).
QString DirectKindIdent(TDirectKind iKind);
TDirectKind DirectKindOfIdent(const QString& iIdent);
// The direct field names of the documents: "Value"/"ValueFormat", "Sum"/"SumFormat",
// "Count"/"CountFormat" (raw and formatted value); "None" for dkNone whatever iRaw.
QString DirectFieldName(TDirectKind iKind, bool iRaw);
// One of the six names, exactly; any other text gives dkNone and raw.
void ParseDirectFieldName(const QString& iText, TDirectKind& oKind, bool& oRaw);
TDirectKind DirectFieldKind(const QString& iText);

// What the data components answer (the table view, tree and vertical table now; charts,
// gauges, maps, pivots, schedulers and values through the same interface later). Every answer
// is a fresh value computed from the component's last result; nothing is sent. Failures come
// back as texts in the value: "#Inactive", "#FieldNotFound: " and a name, "#WrongField: " and a
// name, "#InvalidNumber: " and a 1-based number, "NotNumberField".
class IDirectValueSource {
public:
  virtual ~IDirectValueSource() = default;
  // iFilters: lines of a field name, "=" and a value; iUseName compares the item names instead
  // of the captions.
  virtual client::TValue DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                     bool iUseName) const = 0;
  // The value of the column captioned iField in record iRecord (0 first).
  virtual client::TValue DirectRecord(const QString& iField, int iRecord) const = 0;
  virtual client::TValue DirectRecordCount() const = 0;
  // The captions of its fields of the given kinds ("fkDimension", "fkDouble", "fkString",
  // "fkCalcDouble", "fkCalcString"), in its order; what the link dialog offers.
  virtual QStringList DirectFields(const QStringList& iKinds) const = 0;
  // Its server table, shown beside its name in the link dialog.
  virtual QString DirectTable() const = 0;
  // The cell window of a document for its focused record (OpenDirectWindow with the parts of
  // DirectWindowParts); nothing without a focused record.
  virtual void OpenDirect(TDirectTarget iTarget, const QString& iSender, int iX, int iY) = 0;
};

// The component as a source of direct values, or null.
IDirectValueSource* DirectSourceOf(TComponent* iComponent);
const IDirectValueSource* DirectSourceOf(const TComponent* iComponent);

// A value's text as a link shows it: a number (Double, Int64, Integer) by the number format
// iFormat with the user's separators, anything else as its text (empty for Null).
QString DirectValueText(const client::TValue& iValue, const QString& iFormat);
// A number by a display format: digits "0" (always shown) and "#" (shown when needed) around
// one ".", "," anywhere before it for thousands, quoted or other characters as they are, up to
// three sections "positive;negative;zero"; an empty format gives the shortest digits. The
// separators are the user's (QLocale).
QString FormatDisplayNumber(const QString& iFormat, double iValue);

// The six stored rows of a link below iPath (hidden in the inspector), then the inspector's row
// iPath of type "TIntDirectLink": the link's caption, never stored, written only by the link
// dialog through TIntDirectLink::Write.
std::vector<TPropertyInfo> DirectLinkProperties(const QString& iPath);

class TIntDirectLink {
public:
  TIntDirectLink() = default;
  // The component among whose owned components the named data component is sought (a tile's
  // worksheet frame).
  QPointer<TComponent> Owner;
  QString Name;
  TDirectKind Kind = client::dkNone;
  QString Field;
  QStringList Filters;
  bool UseName = false;
  QString Format = "#,##0";
  // The last value received and its text.
  client::TValue Value;
  QString Text;

  // Empty for dkNone, else Name, "=" and Field.
  QString Caption() const;
  // Takes the value again when iName (trimmed, any case) names its component, or is empty: a
  // link without a kind or name does nothing; a component that is not found leaves the old
  // value and text.
  void Update(const QString& iName = {});

  // The six stored values of the link at iPath of a component or collection item.
  void Read(const TInspectorTarget& iObject, const QString& iPath);
  // The six values into the object at iPath, as one edit of its worksheet; false when nothing
  // changed or the object has no worksheet.
  bool Write(const TInspectorTarget& iObject, const QString& iPath) const;
};

// ---- the cell windows of the documents ----

// What a data component hands to the window it opens for its focused record: the document's
// kind, the sender (the document component's name), the position, itself, a caption (the
// dimension values joined by "/"), its value fields and the filter lines of the dimensions.
struct TDirectWindow {
  TDirectTarget Target = dtRichEdit;
  QString Sender;
  int X = 0, Y = 0;
  QPointer<TComponent> Source;
  QString Caption;
  QStringList Fields;
  QStringList Filters;
};
// The documents' editors install the hook that opens their cell windows; null: none.
using TDirectWindowHook = std::function<void(const TDirectWindow&)>;
void SetDirectWindowHook(TDirectWindowHook iHook);
// False (nothing opened) without a hook.
bool OpenDirectWindow(const TDirectWindow& iWindow);

// One column (or vertical table row) of the focused record as OpenDirect reads it.
struct TDirectColumn {
  QString Kind;  // "fkDimension", "fkDouble", "fkString", "fkCalcDouble", "fkCalcString"
  bool Active = true;
  QString FieldCaption;
  QString Value;  // a dimension value as the result holds it: name "=" caption
};
// The table view's and vertical table's rule (the tree passes its fixed column alone): every
// active dimension column adds its value's part after the first "=" to the caption (joined by
// "/") and the filter line FieldCaption "=" that part; every number or text column, active or
// not, adds its FieldCaption to the fields, which are sorted without regard to case.
void DirectWindowParts(const std::vector<TDirectColumn>& iColumns, TDirectWindow& ioWindow);

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::IDirectValueSource, "zelq.model.IDirectValueSource")
