/*
 * Links a text to a value that another component of the frame supplies, and opens a window on such
 * values through an installable hook. A TIntDirectLink is read from and written to six property
 * rows below one path; Update then finds the source by name, asks it for the value and formats it.
 * FormatDisplayNumber does the formatting from a pattern of up to three sections. Column lists
 * become the window's caption, filters and fields in DirectWindowParts.
 */
#include "zelq/model/Direct.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "zelq/model/Frame.h"
#include "zelq/model/PropertyTarget.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::model {

using client::dkCount;
using client::dkNone;
using client::dkSum;
using client::dkValue;

namespace {

// Both tables are indexed by the number of the kind, and the reverse lookups cast the index back,
// so their order must follow TDirectKind.
constexpr const char* kKindNames[] = {"None", "Value", "Sum", "Count"};
constexpr const char* kKindIdents[] = {"dkNone", "dkValue", "dkSum", "dkCount"};

// A kind out of range becomes index 0, "None", which keeps the table access in bounds.
int KindIndex(TDirectKind iKind) { return iKind >= dkNone && iKind <= dkCount ? int(iKind) : 0; }

TDirectWindowHook& WindowHook() {
  static TDirectWindowHook hook;
  return hook;
}

// The part of a dimension value after its first "=" (the whole text without one).
QString ValuePart(const QString& iText) {
  // Only the first "=" splits: "Region=North=East" gives "North=East".
  const qsizetype eq = iText.indexOf('=');
  return eq < 0 ? iText : iText.mid(eq + 1);
}

// One section of a display format: what stands before, between and after the digits.
struct TFormatSection {
  QString Prefix, Suffix;
  int IntZeros = 0;  // "0" before the decimal point
  int FracZeros = 0, FracHashes = 0;
  bool Digits = false, Thousands = false;
};

// Literal text goes to Prefix until the first digit mark or decimal point and to Suffix after it.
// "$#,##0.0#" gives Prefix "$", Thousands set, and one each of IntZeros, FracZeros and FracHashes;
// a "#" before the point is not counted.
TFormatSection ReadSection(const QString& iText) {
  TFormatSection s;
  bool inFraction = false, seenDigits = false;
  QString* literal = &s.Prefix;
  for (qsizetype i = 0; i < iText.size(); ++i) {
    const QChar c = iText[i];
    if (c == '"' || c == '\'') {
      const qsizetype end = iText.indexOf(c, i + 1);
      // An unclosed quote runs to the end of the text. Setting i to the closing quote makes the
      // loop step over it.
      const qsizetype stop = end < 0 ? iText.size() : end;
      literal->append(iText.mid(i + 1, stop - i - 1));
      i = stop;
      continue;
    }
    const bool digit = c == '0' || c == '#';
    if (digit) {
      seenDigits = true;
      s.Digits = true;
      literal = &s.Suffix;
      if (inFraction)
        (c == '0' ? s.FracZeros : s.FracHashes) += 1;
      else if (c == '0')
        ++s.IntZeros;
      continue;
    }
    // A point that ends the text with no digit mark before it stays literal, as in "No.".
    if (c == '.' && !inFraction && (seenDigits || i + 1 < iText.size())) {
      inFraction = true;
      s.Digits = true;
      literal = &s.Suffix;
      continue;
    }
    if (c == ',' && !inFraction) {
      s.Thousands = true;
      continue;
    }
    literal->append(c);
  }
  return s;
}

}  // namespace

QString DirectKindToText(TDirectKind iKind) { return kKindNames[KindIndex(iKind)]; }

TDirectKind TextToDirectKind(const QString& iText) {
  for (int k = 0; k < 4; ++k)
    if (iText == QLatin1String(kKindNames[k])) return TDirectKind(k);
  return dkNone;
}

QString DirectKindIdent(TDirectKind iKind) { return kKindIdents[KindIndex(iKind)]; }

TDirectKind DirectKindOfIdent(const QString& iIdent) {
  for (int k = 0; k < 4; ++k)
    if (iIdent == QLatin1String(kKindIdents[k])) return TDirectKind(k);
  return dkNone;
}

// dkSum gives "Sum" when raw and "SumFormat" otherwise. The none kind has no formatted variant.
QString DirectFieldName(TDirectKind iKind, bool iRaw) {
  const QString name = DirectKindToText(iKind);
  return KindIndex(iKind) == 0 || iRaw ? name : name + "Format";
}

// Compares with the names DirectFieldName builds, so the two stay in step. "SumFormat" gives dkSum
// with oRaw false, and unknown text gives dkNone with oRaw true.
void ParseDirectFieldName(const QString& iText, TDirectKind& oKind, bool& oRaw) {
  for (const TDirectKind k : {dkValue, dkSum, dkCount})
    for (const bool raw : {true, false})
      if (iText == DirectFieldName(k, raw)) {
        oKind = k;
        oRaw = raw;
        return;
      }
  oKind = dkNone;
  oRaw = true;
}

TDirectKind DirectFieldKind(const QString& iText) {
  TDirectKind kind;
  bool raw;
  ParseDirectFieldName(iText, kind, raw);
  return kind;
}

IDirectValueSource* DirectSourceOf(TComponent* iComponent) { return qobject_cast<IDirectValueSource*>(iComponent); }

const IDirectValueSource* DirectSourceOf(const TComponent* iComponent) {
  return qobject_cast<const IDirectValueSource*>(iComponent);
}

QString FormatDisplayNumber(const QString& iFormat, double iValue) {
  const QLocale locale;
  if (!std::isfinite(iValue)) return QString::fromStdString(client::FloatToText(iValue));
  if (iFormat.trimmed().isEmpty()) {
    // A blank format shows up to 15 significant digits without group separators.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(iValue, 'g', 15);
  }
  // Up to three sections, split outside quotes.
  QStringList sections{QString()};
  // Quotes stay in the sections because ReadSection interprets them later. After the third section
  // has begun, further semicolons are plain text.
  QChar quote;
  for (const QChar c : iFormat) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';' && sections.size() < 3) {
      sections << QString();
      continue;
    }
    sections.back() += c;
  }
  // The sections are for positive, negative and zero values. A negative section brings its own
  // marking, so the minus is dropped: -1234.5 gives "(1234.50)" with "0.00;(0.00)" but "-1234.50"
  // with "0.00" alone. An empty section falls back to the first.
  QString text = sections[0];
  bool minus = iValue < 0;
  if (iValue == 0 && sections.size() == 3 && !sections[2].isEmpty()) {
    text = sections[2];
    minus = false;
  } else if (iValue < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    text = sections[1];
    minus = false;
  }
  const TFormatSection s = ReadSection(text);
  // A section without digit marks shows only its literal text, so 0 with the format 0;-0;"none"
  // reads "none".
  if (!s.Digits) return s.Prefix + s.Suffix;
  // Rounds to all allowed places, then removes zeros that only a "#" stands for: 2.5 with "0.0#"
  // becomes "2.50" and then "2.5".
  const int decimals = s.FracZeros + s.FracHashes;
  QString digits = QString::number(std::fabs(iValue), 'f', decimals);
  QString whole = digits, fraction;
  if (const qsizetype dot = digits.indexOf('.'); dot >= 0) {
    whole = digits.left(dot);
    fraction = digits.mid(dot + 1);
  }
  while (fraction.size() > s.FracZeros && fraction.endsWith('0')) fraction.chop(1);
  // Without a "0" before the point, 0.5 in "#.##" starts with the decimal point. With "000", 7 is
  // padded to "007".
  if (whole == "0" && s.IntZeros == 0) whole.clear();
  while (whole.size() < s.IntZeros) whole.prepend('0');
  if (s.Thousands) {
    const QString group = locale.groupSeparator();
    // Working from the right keeps the remaining positions valid: 1234567 is split at 4 and then
    // at 1.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, group);
  }
  QString number = whole;
  if (!fraction.isEmpty()) number += locale.decimalPoint() + fraction;
  // A zero under "#" has lost all its digits by now and still has to show something.
  if (number.isEmpty()) number = "0";
  // A negative number that rounds to nothing shows no sign.
  const bool zero = std::all_of(number.begin(), number.end(), [](QChar c) { return !c.isDigit() || c == '0'; });
  // The sign goes before the prefix, so -5 with "$0" reads "-$5".
  return (minus && !zero ? QString(locale.negativeSign()) : QString()) + s.Prefix + number + s.Suffix;
}

// The format applies to numeric types only; other values show their own text.
QString DirectValueText(const client::TValue& iValue, const QString& iFormat) {
  switch (iValue.Type()) {
    case client::ftDouble:
    case client::ftInt64:
    case client::ftInteger: return FormatDisplayNumber(iFormat, iValue.AsDouble());
    default: return QString::fromStdString(iValue.AsString());
  }
}

std::vector<TPropertyInfo> DirectLinkProperties(const QString& iPath) {
  const QString p = iPath + ".";
  TPropertyInfo format = StringProperty(p + "Format");
  format.Default = QString("#,##0");
  std::vector<TPropertyInfo> rows{
      StringProperty(p + "Name"),  IdentProperty(p + "Kind", "dkNone", {"dkNone", "dkValue", "dkSum", "dkCount"}),
      StringProperty(p + "Field"), StringsProperty(p + "Filters"),
      BoolProperty(p + "UseName"), format};
  // These rows hold the link's data but stay out of the inspector, which shows the computed row
  // instead.
  for (TPropertyInfo& r : rows) r.Shown = false;
  // The row the inspector shows and opens the link dialog on: the link's caption; the dialog
  // writes the six rows.
  TPropertyInfo shown = ComputedProperty(
      iPath, pkString, "TIntDirectLink",
      [p](const TComponent& c) {
        return QVariant(DirectKindOfIdent(c.Value(p + "Kind").toString()) == dkNone
                            ? QString()
                            : c.Value(p + "Name").toString() + "=" + c.Value(p + "Field").toString());
      },
      [](TComponent&, const QVariant&) { return false; });
  // The caption is derived from the other rows and its setter refuses every value, so storing it
  // would serve nothing.
  shown.Stored = srNever;
  rows.push_back(shown);
  return rows;
}

QString TIntDirectLink::Caption() const { return Kind == dkNone ? QString() : Name + "=" + Field; }

// An empty iName updates unconditionally; otherwise the name has to match this link's source. When
// the source is not found, the previous Value and Text remain.
void TIntDirectLink::Update(const QString& iName) {
  if (Kind == dkNone || Name.isEmpty()) return;
  if (!iName.isEmpty() && !client::SameTrimmedText(iName.toStdString(), Name.toStdString())) return;
  if (!Owner) return;
  TComponent* source = Owner->FindComponent(Name.trimmed());
  if (!source) return;
  // Cleared before asking, so a component that supplies no direct values does not leave an old one
  // showing.
  Value = {};
  Text.clear();
  if (const IDirectValueSource* direct = DirectSourceOf(source))
    Value = direct->DirectValue(Kind, Field, Filters, UseName);
  Text = DirectValueText(Value, Format);
}

void TIntDirectLink::Read(const TInspectorTarget& iObject, const QString& iPath) {
  const QString p = iPath + ".";
  Name = iObject.Value(p + "Name").toString();
  Kind = DirectKindOfIdent(iObject.Value(p + "Kind").toString());
  Field = iObject.Value(p + "Field").toString();
  Filters = iObject.Value(p + "Filters").toStringList();
  UseName = iObject.Value(p + "UseName").toBool();
  Format = iObject.Value(p + "Format").toString();
}

bool TIntDirectLink::Write(const TInspectorTarget& iObject, const QString& iPath) const {
  TFrame* frame = iObject.Frame();
  if (!frame) return false;
  const QString p = iPath + ".";
  // Lives until the function returns and so spans all six writes.
  TFrameEdit edit(*frame);
  bool changed = false;
  const std::pair<const char*, QVariant> values[] = {{"Name", Name},       {"Kind", DirectKindIdent(Kind)},
                                                     {"Field", Field},     {"Filters", Filters},
                                                     {"UseName", UseName}, {"Format", Format}};
  // The write stands left of the "||" so that it runs for every row. The other way round, the
  // first change would stop the remaining writes.
  for (const auto& [name, value] : values) changed = iObject.Write(p + name, value) || changed;
  return changed;
}

void SetDirectWindowHook(TDirectWindowHook iHook) { WindowHook() = std::move(iHook); }

bool OpenDirectWindow(const TDirectWindow& iWindow) {
  if (!WindowHook()) return false;
  WindowHook()(iWindow);
  return true;
}

// Only active dimensions add to caption and filters, while data columns add their field whether
// active or not. A dimension "City" with the value "Town=Oslo" adds "Oslo" to the caption and
// "City=Oslo" to the filters.
void DirectWindowParts(const std::vector<TDirectColumn>& iColumns, TDirectWindow& ioWindow) {
  QStringList caption;
  ioWindow.Fields.clear();
  ioWindow.Filters.clear();
  for (const TDirectColumn& c : iColumns) {
    if (c.Kind == "fkDimension") {
      if (!c.Active) continue;
      const QString value = ValuePart(c.Value);
      caption << value;
      ioWindow.Filters << c.FieldCaption + "=" + value;
    } else if (c.Kind == "fkDouble" || c.Kind == "fkString" || c.Kind == "fkCalcDouble" || c.Kind == "fkCalcString") {
      ioWindow.Fields << c.FieldCaption;
    }
  }
  ioWindow.Caption = caption.join('/');
  // Fields are sorted without case, and names equal that way keep their column order. Caption and
  // filters stay in column order.
  std::stable_sort(ioWindow.Fields.begin(), ioWindow.Fields.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

}  // namespace zelq::model
