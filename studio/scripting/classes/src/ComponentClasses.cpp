// The members of the worksheet kinds' script classes. Each class is a row: its name, the class
// whose members it inherits, and the members it adds; the members call the component's own
// operations, and index checks give the stated defaults instead of errors.
#include <QFile>
#include <QPointer>
#include <algorithm>

#include "Command/Command.h"
#include "Database/Database.h"
#include "Gauge/Gauge.h"
#include "GridChart/GridChart.h"
#include "Image/Image.h"
#include "Local/LocalTable.h"
#include "Map/Map.h"
#include "MapChart/MapChart.h"
#include "MultiChart/MultiChart.h"
#include "PageControl/PageControl.h"
#include "Pivot/Pivot.h"
#include "Pivot/PivotChart.h"
#include "RichText/RichText.h"
#include "Scheduler/Scheduler.h"
#include "Spark/Spark.h"
#include "SpreadSheet/SpreadSheet.h"
#include "SpreadSheetChart/SpreadSheetChart.h"
#include "Table/Table.h"
#include "Table/TableGrid.h"
#include "Tiles/Tiles.h"
#include "Tree/Tree.h"
#include "Vertical/VerticalTable.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Dataset.h"
#include "zelq/model/FilterComponent.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Runnable.h"
#include "zelq/studio/ScriptComponents.h"
#include "zelq/studio/StudioScriptLibrary.h"
#include "zelq/widgets/print/Printing.h"
#include "zelq/widgets/print/ReportLinks.h"
#include "zelq/widgets/print/WorksheetPrint.h"

namespace zelq::studio {

using model::TComponent;
using script::TScriptCall;
using script::TScriptClass;
using script::TScriptError;
using script::TScriptFunction;
using script::TScriptProperty;
using script::TVariant;

namespace {

TVariant Text(const QString& iText) { return TVariant(iText.toStdString()); }
TVariant Text(const std::string& iText) { return TVariant(iText); }
// Empty text, not Null: the answer of members such as FieldName, TabName and CellAsString when
// nothing matches. FieldValue and the command's Value answer Null in the same case, so keep the
// two apart when adding a member.
TVariant NoText() { return TVariant(std::string()); }
// Arguments count from 0. In a property's setter the indexes come first and the new value follows
// them: Title has no index and reads the value from 0, ScaleMax has one and reads it from 1, Cell
// has three and reads it from 3.
QString QText(const TScriptCall& iCall, int iIndex) { return QString::fromStdString(iCall.String(iIndex)); }

// The last line gets its break too: "a" and "b" become "a\r\nb\r\n", and no lines give empty text.
TVariant Lines(const std::vector<std::string>& iLines) {
  std::string text;
  for (const std::string& line : iLines) text.append(line).append("\r\n");
  return TVariant(std::move(text));
}

// A write of the script, through the run's edit of the worksheet.
void Write(TScriptCall& iCall, TComponent& ioComponent, const QString& iName, const QVariant& iValue) {
  WriteProperty(iCall, ioComponent, iName, iValue);
}

// Gives null for a component of another kind, where CallComponentAs throws, so the caller decides:
// Print then does nothing, while Run and EditableTable raise their own error. T may also be an
// interface such as IRunnable.
template <class T>
T* As(TScriptCall& iCall) {
  return qobject_cast<T*>(&CallComponent(iCall));
}

// One function serves the rows marked mRun, because it asks for the interface instead of a class.
// The script gets the result of the component's own Run.
TVariant Run(TScriptCall& c) {
  auto* runnable = As<model::IRunnable>(c);
  if (!runnable) throw TScriptError("Object is not of the expected class");
  return TVariant(runnable->Run());
}

// ---- the common family ----

void AddActive(TScriptClass& ioClass) {
  // Reads and writes the published property by its name, so the same pair fits components of
  // different classes. The write goes through the run's edit and is undone with the script's other
  // writes. TIntSpreadSheet does not use this; it registers an Active of its own.
  ioClass.AddProperty({"Active", 0, [](TScriptCall& c) { return TVariant(CallComponent(c).Value("Active").toBool()); },
                       [](TScriptCall& c) {
                         Write(c, CallComponent(c), "Active", c.Boolean(0));
                         return TVariant();
                       }});
}

// A component that cannot print is passed over without an error, and the script gets no result
// either way.
void AddPrint(TScriptClass& ioClass) {
  ioClass.AddMethod({"Print", 0, 0, [](TScriptCall& c) {
                       if (auto* printable = As<model::IPrintable>(c)) printable->PrintComponent(true);
                       return TVariant();
                     }});
}

// The chart's title: the chart view's as one text, the multi chart's as lines each followed by
// a line break (written: the text's lines).
void AddTitle(TScriptClass& ioClass, bool iLines) {
  // With iLines a stored "A\nB" reads as "A\r\nB\r\n". An empty title stays empty text instead of
  // becoming a single line break, so a script can test it against ''.
  ioClass.AddProperty({"Title", 0,
                       [iLines](TScriptCall& c) {
                         const QString title = CallComponent(c).Value("Title.Text").toString();
                         if (!iLines || title.isEmpty()) return Text(title);
                         QString text;
                         for (const QString& line : title.split('\n')) text += QString(line).remove('\r') + "\r\n";
                         return Text(text);
                       },
                       [iLines](TScriptCall& c) {
                         QString title = QText(c, 0);
                         if (iLines) {
                           QStringList lines = title.split('\n');
                           for (QString& line : lines) line.remove('\r');
                           // Reading adds a break after the last line, so writing the text back
                           // would gain an empty line each time; this takes it off again.
                           // "A\r\nB\r\n" splits into "A", "B" and "" and is stored as "A\r\nB".
                           // One empty line at most is dropped: "A\r\n\r\n" is stored as "A\r\n".
                           if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
                           title = lines.join("\r\n");
                         }
                         Write(c, CallComponent(c), "Title.Text", title);
                         return TVariant();
                       }});
}
// TClassRow::More takes a function with the class as its one parameter, so the two forms of the
// title need a function each to fix iLines.
void AddViewTitle(TScriptClass& ioClass) { AddTitle(ioClass, false); }
void AddChartTitle(TScriptClass& ioClass) { AddTitle(ioClass, true); }

// ---- the server command ----

const client::TCommand& Request(TScriptCall& c) { return CallComponentAs<TIntCommand>(c).Request(); }

// The returned names are what scripts compare with, so changing one breaks scripts. The empty text
// at the end is reached only by a value outside the listed cases.
std::string ScriptFieldType(client::TFieldType iType) {
  switch (iType) {
    case client::ftNone: return "None";
    case client::ftBoolean: return "Boolean";
    case client::ftDouble: return "Double";
    case client::ftInt64: return "Int64";
    case client::ftInteger: return "Integer";
    case client::ftString: return "String";
  }
  return {};
}

// Keeps the kind of the stored value, so a script can tell a missing value (Null) from 0 or empty
// text. A new field type needs a case here and in ScriptFieldType, or its values read as Null.
TVariant ValueOf(const client::TValue& iValue) {
  switch (iValue.Type()) {
    case client::ftNone: return TVariant::Null();
    case client::ftBoolean: return TVariant(iValue.AsBoolean());
    case client::ftDouble: return TVariant(iValue.AsDouble());
    case client::ftInt64: return TVariant::Int64(iValue.AsInt64());
    case client::ftInteger: return TVariant(int(iValue.AsInteger()));
    case client::ftString: return TVariant(iValue.AsString());
  }
  return TVariant::Null();
}

// Takes the index as 64 bits so that it is checked before it is narrowed to int. 4294967296 cut to
// 32 bits would be 0 and pass as the first record; here it is out of range.
bool InRange(std::int64_t iIndex, int iCount) { return iIndex >= 0 && iIndex < iCount; }

// What scripts may see of a request: the log-in's secrets are masked.
std::vector<std::string> MaskedInput(const std::vector<std::string>& iLines) {
  // A key is compared without regard to case at the start of a line, and the line keeps the
  // spelling it had: "password=abc" is shown as "password=****". The four stars are fixed, so the
  // length of the value does not show. Other lines pass unchanged.
  static const char* const kSecret[] = {"UID=", "PASSWORD=", "NEW=", "OLD="};
  std::vector<std::string> lines;
  for (const std::string& line : iLines) {
    std::string shown = line;
    for (const char* key : kSecret) {
      const std::size_t n = std::strlen(key);
      if (line.size() >= n && QString::fromStdString(line.substr(0, n)).compare(key, Qt::CaseInsensitive) == 0) {
        shown = line.substr(0, n) + "****";
        break;
      }
    }
    lines.push_back(std::move(shown));
  }
  return lines;
}

// The request's members read the table of the command's last state directly; none of them runs the
// command. Indexes are 0-based, and field names are trimmed before the lookup.
void AddCommandMembers(TScriptClass& ioClass) {
  // Run and RunNoMessage share one body and differ in the flag handed to the command. An argument
  // replaces the command's Text first; without one the command runs with the text it has.
  for (const bool message : {true, false})
    ioClass.AddMethod({message ? "Run" : "RunNoMessage", 0, 1, [message](TScriptCall& c) {
                         auto& command = CallComponentAs<TIntCommand>(c);
                         if (c.Count() == 1) {
                           QStringList lines = QText(c, 0).split('\n');
                           for (QString& line : lines)
                             if (line.endsWith('\r')) line.chop(1);
                           // Must come before the run below, which works on the component's own
                           // Text. The write belongs to the run's undo step, so the new text stays
                           // in the worksheet afterwards. An empty last line is kept here:
                           // "a\r\nb\r\n" is stored as "a", "b" and "".
                           Write(c, command, "Text", lines);
                         }
                         return TVariant(command.Run(message));
                       }});
  ioClass.AddMethod({"Input", 0, 0, [](TScriptCall& c) {
                       std::string text;
                       const auto lines = MaskedInput(Request(c).Input());
                       // Breaks stand between the lines and not after the last one, unlike Output
                       // and Statistic: "a" and "b" give "a\r\nb". The lines come from
                       // MaskedInput, so a new member that shows the request's input should take
                       // them from there too.
                       for (std::size_t i = 0; i < lines.size(); ++i) text.append(i ? "\r\n" : "").append(lines[i]);
                       return TVariant(std::move(text));
                     }});
  ioClass.AddMethod({"Output", 0, 0, [](TScriptCall& c) { return Lines(Request(c).Output()); }});
  ioClass.AddMethod({"Statistic", 0, 0, [](TScriptCall& c) { return Lines(Request(c).Statistic()); }});
  ioClass.AddMethod({"FieldCount", 0, 0, [](TScriptCall& c) { return TVariant(Request(c).Table().FieldCount()); }});
  ioClass.AddMethod({"RecordCount", 0, 0, [](TScriptCall& c) { return TVariant(Request(c).Table().RecordCount()); }});
  // The index is negative for an unknown name, which is what FieldValue and Base64ToFile test for.
  ioClass.AddMethod({"FieldIndex", 1, 1, [](TScriptCall& c) {
                       return TVariant(Request(c).Table().FindIndex(QText(c, 0).trimmed().toStdString()));
                     }});
  ioClass.AddMethod({"FieldName", 1, 1, [](TScriptCall& c) {
                       const auto& table = Request(c).Table();
                       const std::int64_t i = c.Int64(0);
                       return InRange(i, table.FieldCount()) ? Text(table.Fields()[std::size_t(i)].Name) : NoText();
                     }});
  ioClass.AddMethod({"FieldType", 1, 1, [](TScriptCall& c) {
                       const auto& table = Request(c).Table();
                       const std::int64_t i = c.Int64(0);
                       return InRange(i, table.FieldCount())
                                  ? Text(ScriptFieldType(table.Fields()[std::size_t(i)].FieldType))
                                  : NoText();
                     }});
  // The record is given by index and the field by name; Value below takes both by index. A record
  // out of range and an unknown field both answer Null, which a script cannot tell from a stored
  // empty value.
  ioClass.AddMethod({"FieldValue", 2, 2, [](TScriptCall& c) {
                       const auto& table = Request(c).Table();
                       const std::int64_t record = c.Int64(0);
                       const int field = table.FindIndex(QText(c, 1).trimmed().toStdString());
                       if (!InRange(record, table.RecordCount()) || field < 0) return TVariant::Null();
                       return ValueOf(table.Value(int(record), field));
                     }});
  ioClass.AddMethod({"Value", 2, 2, [](TScriptCall& c) {
                       const auto& table = Request(c).Table();
                       const std::int64_t record = c.Int64(0), field = c.Int64(1);
                       if (!InRange(record, table.RecordCount()) || !InRange(field, table.FieldCount()))
                         return TVariant::Null();
                       return ValueOf(table.Value(int(record), int(field)));
                     }});
  ioClass.AddMethod({"Clear", 0, 0, [](TScriptCall& c) {
                       // Request returns a const reference because the other members just read;
                       // this is the one that changes the request. It does not go through Write,
                       // so it is no part of the run's undo step.
                       const_cast<client::TCommand&>(Request(c)).Clear();
                       return TVariant();
                     }});
}

// Base64ToFile writes only where scripts may write files.
void AddBase64ToFile(TScriptClass& ioClass, const QStringList& iFolders) {
  // Ends without an error when the field "Text", a record or an allowed path is missing. Opening
  // for writing empties an existing file, so these checks come before it and leave such a file as
  // it was.
  ioClass.AddMethod({"Base64ToFile", 1, 1, [iFolders](TScriptCall& c) {
                       const auto& table = Request(c).Table();
                       const int field = table.FindIndex("Text");
                       const QString path = AllowedPath(iFolders, QText(c, 0));
                       if (field < 0 || table.RecordCount() == 0 || path.isEmpty()) return TVariant();
                       std::string joined;
                       // The records are joined before decoding because encoded text stands in
                       // groups of four characters, and a record may end in the middle of a group.
                       // Decoding record by record would garble the bytes at such a border.
                       for (int r = 0; r < table.RecordCount(); ++r) joined += table.Value(r, field).AsString();
                       const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(joined));
                       if (!decoded) return TVariant();
                       QFile file(path);
                       if (file.open(QIODevice::WriteOnly)) file.write(*decoded);
                       return TVariant();
                     }});
}

// ---- filters ----

QStringList SelectionLines(const QString& iText) {
  // Turns a script's text into the name=value lines that SetItems takes. " Paris " becomes
  // "Paris=Paris", "1=Paris" stays as it is with its spaces, and blank lines are left out, so
  // empty text gives an empty selection.
  QStringList lines;
  for (QString line : iText.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    lines << (line.contains('=') ? line : line.trimmed() + "=" + line.trimmed());
  }
  return lines;
}

void AddFilterMembers(TScriptClass& ioClass) {
  // Has no setter, so scripts can only read it; they change the selection through Values.
  ioClass.AddProperty({"Text", 0, [](TScriptCall& c) {
                         QString text;
                         CallComponentAs<model::TFilterComponent>(c).ItemsText(false, text);
                         return Text(text);
                       }});
  ioClass.AddProperty({"Values", 0,
                       [](TScriptCall& c) {
                         QString text;
                         for (const QString& line : CallComponentAs<model::TFilterComponent>(c).Lines())
                           text += line + "\r\n";
                         return Text(text);
                       },
                       [](TScriptCall& c) {
                         // Set on the filter itself and not through Write, because a selection is
                         // no design change: it opens no edit and adds nothing to the undo step.
                         CallComponentAs<model::TFilterComponent>(c).SetItems(SelectionLines(QText(c, 0)));
                         return TVariant();
                       }});
}

// ---- the page control ----

void AddPageControlMembers(TScriptClass& ioClass) {
  using components::TIntPageControl;
  // The property holds the page's name, not its position, so both setters end here with a page
  // they have looked up. A null page leaves the control as it is.
  auto activate = [](TScriptCall& c, TIntPageControl& iControl, TComponent* iPage) {
    if (iPage) Write(c, iControl, "ActivePage", iPage->Name());
  };
  // The position counts from 0 in the order of Pages(), and -1 means that no page of the list is
  // active. A written index outside the list is ignored, so writing back a -1 that was read
  // changes nothing; with three pages 0 to 2 take effect.
  ioClass.AddProperty({"TabIndex", 0,
                       [](TScriptCall& c) {
                         auto& control = CallComponentAs<TIntPageControl>(c);
                         // Held in a local so that begin, end and the found position belong to the
                         // same list.
                         const auto pages = control.Pages();
                         const auto it = std::find(pages.begin(), pages.end(), control.ActivePage());
                         return TVariant(it == pages.end() ? -1 : int(it - pages.begin()));
                       },
                       [activate](TScriptCall& c) {
                         auto& control = CallComponentAs<TIntPageControl>(c);
                         const auto pages = control.Pages();
                         const std::int64_t i = c.Int64(0);
                         if (i >= 0 && i < std::int64_t(pages.size())) activate(c, control, pages[std::size_t(i)]);
                         return TVariant();
                       }});
  // The control names the property that holds a page's caption. Writing compares captions trimmed
  // and without regard to case, and the first match wins when two pages share one; an unknown
  // caption leaves the active page. Reading gives the caption as stored, with its spaces.
  ioClass.AddProperty(
      {"TabName", 0,
       [](TScriptCall& c) {
         auto& control = CallComponentAs<TIntPageControl>(c);
         TComponent* page = control.ActivePage();
         return page ? Text(page->Value(control.CaptionProperty()).toString()) : NoText();
       },
       [activate](TScriptCall& c) {
         auto& control = CallComponentAs<TIntPageControl>(c);
         const QString name = QText(c, 0).trimmed();
         for (TComponent* page : control.Pages())
           if (page->Value(control.CaptionProperty()).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
             activate(c, control, page);
             break;
           }
         return TVariant();
       }});
}

// ---- tiles: the text lines of the tile of a file ----

void AddTilesMembers(TScriptClass& ioClass) {
  // Registers GetText1 to GetText4 and SetText1 to SetText4. The number in the name is the line
  // handed to the tiles, counted from 1. The texts are set on the component itself, outside the
  // run's edit.
  for (int line = 1; line <= 4; ++line) {
    ioClass.AddMethod({"GetText" + std::to_string(line), 1, 1, [line](TScriptCall& c) {
                         return Text(CallComponentAs<TIntTiles>(c).GetItemText(QText(c, 0), line));
                       }});
    ioClass.AddMethod({"SetText" + std::to_string(line), 2, 2, [line](TScriptCall& c) {
                         CallComponentAs<TIntTiles>(c).SetItemText(QText(c, 0), line, QText(c, 1));
                         return TVariant();
                       }});
  }
  ioClass.AddMethod({"OpenFile", 1, 1, [](TScriptCall& c) {
                       CallComponentAs<TIntTiles>(c).OpenFile(QText(c, 0));
                       return TVariant();
                     }});
}

// ---- the image: the placeholder, or a picture file inside the allowed folders ----

void AddImageMembers(TScriptClass& ioClass, const QStringList& iFolders) {
  // The picture is stored encoded in a published property, so replacing it is a write like others
  // and can be undone with the run.
  auto show = [](TScriptCall& c, const QImage& iPicture) {
    Write(c, CallComponent(c), "Picture", components::EncodePicture(iPicture));
  };
  ioClass.AddMethod({"Clear", 0, 0, [show](TScriptCall& c) {
                       show(c, components::MissingImagePicture());
                       return TVariant();
                     }});
  ioClass.AddMethod({"LoadFromFile", 1, 1, [show, iFolders](TScriptCall& c) {
                       const QString path = AllowedPath(iFolders, QText(c, 0));
                       QFile file(path);
                       QImage picture;
                       QString why;
                       // The order of the conditions matters: an empty path, meaning one that is
                       // not allowed, ends the test before the file is opened. DecodePicture has
                       // the first try, and its failure, like a file that cannot be opened, leads
                       // to the second reader below.
                       if (path.isEmpty() || !file.open(QIODevice::ReadOnly) ||
                           !components::DecodePicture(file.readAll(), picture, why)) {
                         QImage other;
                         // Other picture formats than PNG are taken as Qt reads them.
                         if (!path.isEmpty() && other.load(path) && other.width() <= components::kMaxPictureSide &&
                             other.height() <= components::kMaxPictureSide)
                           picture = other;
                         else
                           picture = components::MissingImagePicture();
                       }
                       // Reached in every case, so a failed load replaces the earlier picture with
                       // the placeholder and raises no script error. The side limit above applies
                       // to pictures taken through Qt's reader: one too wide or too high also ends
                       // as the placeholder.
                       show(c, picture);
                       return TVariant();
                     }});
}

// ---- datasets: a cursor per component, kept with its script object ----
//
// Edits follow the dataset states: Append, Insert and Edit open a record whose values Value
// writes collect, Post stores them in the memory table, Cancel drops them, and moving the
// cursor stores them first. Only memory tables take records; the external databases' queries
// and joins are read only.

const client::TCommandTable& DatasetTable(TScriptCall& c) {
  // Looked up anew at each member call, so a script that passes another kind of component gets an
  // error before its table is touched.
  const model::IDataset* dataset = model::DatasetOf(&CallComponent(c));
  if (!dataset) throw TScriptError("Object is not of the expected class");
  return dataset->DatasetTable();
}

TIntLocalTable& EditableTable(TScriptCall& c) {
  // The order of the checks decides which message the script gets: no dataset at all is the wrong
  // class, a dataset other than a memory table is read only, and a memory table that is switched
  // off is not active.
  if (!model::DatasetOf(&CallComponent(c))) throw TScriptError("Object is not of the expected class");
  auto* table = As<TIntLocalTable>(c);
  if (!table) throw TScriptError(model::LnStr("Cannot modify a read-only dataset.").toStdString());
  if (!table->DatasetActive()) throw TScriptError(model::LnStr("Dataset not active.").toStdString());
  return *table;
}

// The value of a field in the record the script sees: the pending one while editing.
client::TValue CurrentValue(const TComponentObject& iObject, const client::TCommandTable& iTable, int iField) {
  // While browsing, the caller must have checked Cursor, which may stand before the first or
  // behind the last record. While editing, Cursor is not used, and a field beyond the end of
  // Pending counts as having no value.
  if (iObject.State != TComponentObject::esBrowse)
    return std::size_t(iField) < iObject.Pending.size() ? iObject.Pending[std::size_t(iField)] : client::TValue();
  return iTable.Value(iObject.Cursor, iField);
}

// The text case comes first, so ValueAsString stores text whatever kind the script passed.
// Otherwise the kind is kept: Null and empty become no value, whole numbers are stored as 64-bit
// integers, other numbers as doubles, and what is left as its text.
client::TValue RecordValue(const TVariant& iValue, bool iAsString) {
  if (iAsString) return client::TValue(iValue.AsString());
  if (iValue.IsNull() || iValue.IsEmpty()) return client::TValue();
  if (iValue.IsBoolean()) return client::TValue(iValue.AsBoolean());
  if (iValue.IsWhole()) return client::TValue(iValue.AsInt64());
  if (iValue.IsFloat()) return client::TValue(iValue.AsDouble());
  return client::TValue(iValue.AsString());
}

// Stores the pending record of a memory table, if there is one; the stored record is the current one.
void PostPending(TScriptCall& c) {
  auto& object = c.Self<TComponentObject>();
  // Must return before EditableTable is asked. Moving the cursor comes through here as well, and a
  // query or join, which cannot be edited, would otherwise raise the read-only error at each Next.
  if (object.State == TComponentObject::esBrowse) return;
  TIntLocalTable& table = EditableTable(c);
  const bool insert = object.State == TComponentObject::esInsert;
  // The table may have become shorter since Insert noted its place: with InsertAt 5 and 3 records
  // left the new record goes to 3, the end. An edited record is replaced where the cursor stands.
  const int at = insert ? std::clamp(object.InsertAt, 0, table.DatasetTable().RecordCount()) : object.Cursor;
  if (insert ? !table.InsertRecord(at, object.Pending) : !table.ReplaceRecord(at, object.Pending))
    throw TScriptError(model::LnStr("Dataset not active.").toStdString());
  // The state changes only after the table has taken the record. When storing fails, the error
  // above leaves state and values as they are, and the script can still Post again or Cancel.
  object.State = TComponentObject::esBrowse;
  object.Pending.clear();
  object.Cursor = at;
}

// The guard of members that change field values: a script has to call Append, Insert or Edit
// first.
TComponentObject& Editing(TScriptCall& c) {
  auto& object = c.Self<TComponentObject>();
  if (object.State == TComponentObject::esBrowse)
    throw TScriptError(model::LnStr("Dataset not in edit or insert mode").toStdString());
  return object;
}

void AddDatasetEditMembers(TScriptClass& ioClass) {
  // A new record at the end (Append) or before the current one (Insert).
  for (const bool append : {true, false})
    ioClass.AddMethod({append ? "Append" : "Insert", 0, 0, [append](TScriptCall& c) {
                         // An open record is stored first, so the count below includes it: with 3
                         // records and one pending, Append stores the fourth and notes place 4 for
                         // the next. Insert notes the cursor's place, limited to 0 and the count,
                         // so a cursor left at -1 by Prior inserts at the front.
                         PostPending(c);
                         const int count = EditableTable(c).DatasetTable().RecordCount();
                         auto& object = c.Self<TComponentObject>();
                         object.InsertAt = append ? count : std::clamp(object.Cursor, 0, count);
                         // One empty value for each field. The table itself stays unchanged until
                         // the record is posted, so Cancel has nothing to take back there.
                         object.Pending.assign(std::size_t(EditableTable(c).DatasetTable().FieldCount()), {});
                         object.State = TComponentObject::esInsert;
                         return TVariant();
                       }});
  ioClass.AddMethod({"Edit", 0, 0, [](TScriptCall& c) {
                       auto& object = c.Self<TComponentObject>();
                       // Calling Edit again, or after Append, keeps the record that is open along
                       // with the values collected so far.
                       if (object.State != TComponentObject::esBrowse) return TVariant();
                       const client::TCommandTable& table = EditableTable(c).DatasetTable();
                       if (table.RecordCount() == 0) {
                         // An empty dataset has no record to edit: it gets a new one.
                         object.InsertAt = 0;
                         object.Pending.assign(std::size_t(table.FieldCount()), {});
                         object.State = TComponentObject::esInsert;
                         return TVariant();
                       }
                       // The cursor may stand at -1 or behind the last record after Prior or Next,
                       // and neither has a record to edit. With 3 records a cursor of 3 becomes 2.
                       // The limits hold because the empty table was dealt with above.
                       object.Cursor = std::clamp(object.Cursor, 0, table.RecordCount() - 1);
                       // Copies the whole record into Pending, so fields the script does not set
                       // are written back unchanged by Post.
                       table.RecordValue(object.Cursor, object.Pending);
                       object.State = TComponentObject::esEdit;
                       return TVariant();
                     }});
  ioClass.AddMethod({"Post", 0, 0, [](TScriptCall& c) {
                       PostPending(c);
                       return TVariant();
                     }});
  // Touches just the script object: the table and the cursor stay as they are. It does not ask for
  // an editable table, so it may also be called on a read-only dataset or with nothing open.
  ioClass.AddMethod({"Cancel", 0, 0, [](TScriptCall& c) {
                       auto& object = c.Self<TComponentObject>();
                       object.State = TComponentObject::esBrowse;
                       object.Pending.clear();
                       return TVariant();
                     }});
  // Deleting a record being inserted drops it; the record behind the deleted one, or the new
  // last one, becomes the current one.
  ioClass.AddMethod({"Delete", 0, 0, [](TScriptCall& c) {
                       auto& object = c.Self<TComponentObject>();
                       TIntLocalTable& table = EditableTable(c);
                       const bool inserting = object.State == TComponentObject::esInsert;
                       // The open record is closed first, so its values are dropped and not
                       // stored. A record being inserted is not in the table yet, and the call
                       // ends there; one being edited is deleted from the table.
                       object.State = TComponentObject::esBrowse;
                       object.Pending.clear();
                       if (inserting) return TVariant();
                       table.DeleteRecord(object.Cursor);
                       // With 3 records and the cursor at 2, two remain and the cursor goes to 1;
                       // with the cursor at 0 it stays and shows the record that moved up. The
                       // inner max keeps the upper limit at 0 for an emptied table, since
                       // std::clamp needs a lower limit that is not above the upper one.
                       object.Cursor =
                           std::clamp(object.Cursor, 0, std::max(0, table.DatasetTable().RecordCount() - 1));
                       return TVariant();
                     }});
}

// The cursor counts from 0 and has a place on either side of the records: -1 before the first and
// the record count behind the last. Code that reads a record at the cursor has to check it first.
// Moving and locating go through PostPending, so they can raise its errors while a record is open.
void AddDatasetMembers(TScriptClass& ioClass) {
  auto table = [](TScriptCall& c) -> const client::TCommandTable& { return DatasetTable(c); };
  auto cursor = [](TScriptCall& c) -> int& { return c.Self<TComponentObject>().Cursor; };
  // Moving stores the pending record first.
  auto move = [cursor](TScriptCall& c) -> int& {
    PostPending(c);
    return cursor(c);
  };
  ioClass.AddMethod({"RecordCount", 0, 0, [table](TScriptCall& c) { return TVariant(table(c).RecordCount()); }});
  ioClass.AddMethod({"First", 0, 0, [move](TScriptCall& c) {
                       move(c) = 0;
                       return TVariant();
                     }});
  ioClass.AddMethod({"Last", 0, 0, [table, move](TScriptCall& c) {
                       move(c) = std::max(0, table(c).RecordCount() - 1);
                       return TVariant();
                     }});
  ioClass.AddMethod({"Next", 0, 0, [table, move](TScriptCall& c) {
                       int& at = move(c);
                       // Stops one place behind the last record, which is where Eof becomes true:
                       // with 3 records it goes from 2 to 3 and stays there. The count is taken
                       // after the move has stored a pending record, so that record is included.
                       at = std::min(at + 1, table(c).RecordCount());
                       return TVariant();
                     }});
  ioClass.AddMethod({"Prior", 0, 0, [move](TScriptCall& c) {
                       int& at = move(c);
                       // Stops at -1, one place before the first record.
                       at = std::max(at - 1, -1);
                       return TVariant();
                     }});
  ioClass.AddMethod({"Bof", 0, 0, [table, cursor](TScriptCall& c) {
                       return TVariant(cursor(c) <= 0 || table(c).RecordCount() == 0);
                     }});
  // An empty dataset is at its end from the start (0 >= 0), so a loop that runs until Eof does not
  // enter its body.
  ioClass.AddMethod(
      {"Eof", 0, 0, [table, cursor](TScriptCall& c) { return TVariant(cursor(c) >= table(c).RecordCount()); }});
  // Both properties take the field's name as index and differ in the kind of value. An unknown
  // field, or a cursor beside the records while browsing, reads as empty text. While a record is
  // open the cursor is not checked, since the values come from Pending.
  for (const bool asString : {false, true})
    ioClass.AddProperty({asString ? "ValueAsString" : "Value", 1,
                         [table, asString](TScriptCall& c) {
                           const auto& t = table(c);
                           const auto& object = c.Self<TComponentObject>();
                           const int field = t.FindIndex(QText(c, 0).trimmed().toStdString());
                           if (field < 0 ||
                               (object.State == TComponentObject::esBrowse && !InRange(object.Cursor, t.RecordCount())))
                             return NoText();
                           const client::TValue value = CurrentValue(object, t, field);
                           return asString ? Text(value.AsString()) : ValueOf(value);
                         },
                         [table, asString](TScriptCall& c) {
                           // Raises an error when no record is open, even for a field that does
                           // not exist; with an open record an unknown field is ignored.
                           TComponentObject& object = Editing(c);
                           const int field = table(c).FindIndex(QText(c, 0).trimmed().toStdString());
                           if (field < 0) return TVariant();
                           // Pending got its size when the record was opened. It is extended when
                           // the table has more fields by now, so that the index below is valid.
                           if (object.Pending.size() <= std::size_t(field))
                             object.Pending.resize(std::size_t(field) + 1);
                           object.Pending[std::size_t(field)] = RecordValue(c.Arg(1), asString);
                           return TVariant();
                         }});
  // The first argument names the fields, separated by semicolons, and the values follow in the
  // same order: Locate('City;Year', 'Paris', 2020) compares City with argument 1 and Year with
  // argument 2. Six arguments at most allow five fields. The search starts at the first record,
  // not at the cursor, and a failed one leaves the cursor where it is.
  ioClass.AddMethod({"Locate", 2, 6, [table, move](TScriptCall& c) {
                       PostPending(c);
                       const auto& t = table(c);
                       // Splitting gives at least one part even for empty text, so the list of
                       // fields is not empty and a record cannot match without a comparison.
                       const QStringList keys = QText(c, 0).split(';');
                       std::vector<int> fields;
                       for (const QString& key : keys) fields.push_back(t.FindIndex(key.trimmed().toStdString()));
                       for (int r = 0; r < t.RecordCount(); ++r) {
                         bool match = true;
                         for (std::size_t k = 0; k < fields.size() && match; ++k)
                           match = fields[k] >= 0 && int(k) + 1 < c.Count() &&
                                   QString::fromStdString(t.Value(r, fields[k]).AsString())
                                           .compare(QText(c, int(k) + 1), Qt::CaseInsensitive) == 0;
                         if (match) {
                           move(c) = r;
                           return TVariant(true);
                         }
                       }
                       return TVariant(false);
                     }});
  // Accepted without effect, so that a script which puts them around its loops does not fail on an
  // unknown member.
  for (const char* name : {"DisableControls", "EnableControls"})
    ioClass.AddMethod({name, 0, 0, [](TScriptCall&) { return TVariant(); }});
  AddDatasetEditMembers(ioClass);
}

// ---- datasets' exports and the memory table's copy, files inside the allowed folders ----

// The file a script exports to; a path outside says so as a failed export does.
QString ExportPath(TScriptCall& c, const QStringList& iFolders) {
  // AllowedPath answers with empty text for a path that scripts may not use. The message shows the
  // path as the script wrote it.
  const QString path = AllowedPath(iFolders, QText(c, 0));
  if (path.isEmpty()) throw TScriptError(model::LnFormat("Unable to export file \"%S\".", {QText(c, 0)}).toStdString());
  return path;
}

// T has to be the class that has the Export method, which need not be the one named in the
// registration: the query and the join both use TIntADODataset.
template <class T>
void AddExport(TScriptClass& ioClass, const QStringList& iFolders) {
  ioClass.AddMethod({"Export", 1, 1, [iFolders](TScriptCall& c) {
                       const QString path = ExportPath(c, iFolders);
                       if (!CallComponentAs<T>(c).Export(false, path))
                         throw TScriptError(
                             model::LnFormat("Unable to export file \"%S\".", {QText(c, 0)}).toStdString());
                       return TVariant();
                     }});
}

void AddLocalTableMembers(TScriptClass& ioClass) {
  ioClass.AddMethod({"CopyData", 1, 1, [](TScriptCall& c) {
                       auto& table = CallComponentAs<TIntLocalTable>(c);
                       TComponent* source = ArgumentComponent(c, 0);
                       const model::IDataset* dataset = model::DatasetOf(source);
                       // An argument that is no dataset, or the table itself, leaves the table as
                       // it is and raises no error.
                       if (!dataset || source == &table) return TVariant();
                       QString error;
                       // The component's own operation, not the script member CopyFields below,
                       // which copies values of a single record. It comes first, so that the
                       // records are copied into the fields taken over here.
                       table.CopyFields(*dataset);
                       table.CopyData(*dataset, error);
                       return TVariant();
                     }});
  // The equally named fields of the other dataset's current record into the record being
  // edited or inserted.
  ioClass.AddMethod({"CopyFields", 1, 1, [](TScriptCall& c) {
                       auto& table = CallComponentAs<TIntLocalTable>(c);
                       // The object is needed here, not just the component: the source's cursor
                       // and its open record are kept in the script object.
                       TComponentObject* source = ArgumentObject(c, 0);
                       const model::IDataset* dataset = model::DatasetOf(source ? source->Component.data() : nullptr);
                       if (!dataset || source->Component == &table) return TVariant();
                       TComponentObject& object = Editing(c);
                       const client::TCommandTable& from = dataset->DatasetTable();
                       // A source standing before or behind its records has nothing to copy, and
                       // the target's open record stays as it is. A source that is itself being
                       // edited gives its pending values, so its cursor does not matter.
                       if (source->State == TComponentObject::esBrowse && !InRange(source->Cursor, from.RecordCount()))
                         return TVariant();
                       const client::TCommandTable& to = table.DatasetTable();
                       // Extended where needed and not shortened, so values already collected
                       // survive. With target fields B and C and a source that has A and B, only B
                       // is replaced; C keeps what the script has set.
                       object.Pending.resize(std::max(object.Pending.size(), std::size_t(to.FieldCount())));
                       for (int f = 0; f < to.FieldCount(); ++f) {
                         const int at = from.FindIndex(to.Fields()[std::size_t(f)].Name);
                         if (at >= 0) object.Pending[std::size_t(f)] = CurrentValue(*source, from, at);
                       }
                       return TVariant();
                     }});
}

// ---- the gauge: scales and their colour ranges, 0-based; bad indexes give 0 ----

void AddGaugeMembers(TScriptClass& ioClass) {
  ioClass.AddMethod({"ScaleCount", 0, 0,
                     [](TScriptCall& c) { return TVariant(int(CallComponentAs<TIntGauge>(c).Scales().size())); }});
  // A circular or linear scale, else null.
  auto scale = [](TScriptCall& c) -> TIntGaugeScale* {
    auto& gauge = CallComponentAs<TIntGauge>(c);
    const std::int64_t i = c.Int64(0);
    // The index is limited before it is narrowed to int: 4294967296 becomes the largest int and is
    // refused, where cutting it would give 0, the first scale. A valid index is not changed by
    // this, so the plain conversion in the next line gives the same scale.
    if (!gauge.CheckScaleIndex(int(std::clamp<std::int64_t>(i, -1, INT32_MAX)))) return nullptr;
    TIntGaugeScale* s = gauge.ScaleAt(int(i));
    // A digital scale counts in ScaleCount and keeps its index, but its bounds read as 0 and
    // writing them has no effect.
    return s && s->ScaleKind() != gauge::skDigital ? s : nullptr;
  };
  for (const char* bound : {"Max", "Min"}) {
    const QString row = QString("OptionsView.%1Value").arg(bound);
    ioClass.AddProperty({std::string("Scale") + bound, 1,
                         [scale, row](TScriptCall& c) {
                           TIntGaugeScale* s = scale(c);
                           return TVariant(s ? s->Value(row).toDouble() : 0.0);
                         },
                         [scale, row](TScriptCall& c) {
                           // The bound is a property of the scale, which is a component of its
                           // own, so the write names the scale and not the gauge.
                           if (TIntGaugeScale* s = scale(c)) Write(c, *s, row, c.Double(1));
                           return TVariant();
                         }});
  }
  ioClass.AddMethod({"RangeCount", 1, 1, [](TScriptCall& c) {
                       const auto ranges = CallComponentAs<TIntGauge>(c).GetRanges(
                           int(std::clamp<std::int64_t>(c.Int64(0), -1, INT32_MAX)));
                       return TVariant(ranges ? int(ranges->size()) : 0);
                     }});
  for (const char* end : {"Start", "End"}) {
    const QString key = QString("Value") + end;
    // Fills both indexes and has the gauge check them as a pair. The getter and the setter use the
    // result of GetRanges and the item without a further test, so they must not go on when this
    // answers false.
    auto valid = [](TScriptCall& c, int& oScale, int& oRange) {
      auto& gauge = CallComponentAs<TIntGauge>(c);
      oScale = int(std::clamp<std::int64_t>(c.Int64(0), -1, INT32_MAX));
      oRange = int(std::clamp<std::int64_t>(c.Int64(1), -1, INT32_MAX));
      return gauge.CheckRangeIndex(oScale, oRange);
    };
    ioClass.AddProperty({std::string("Range") + end, 2,
                         [valid, key](TScriptCall& c) {
                           int scale = 0, range = 0;
                           if (!valid(c, scale, range)) return TVariant(0.0);
                           const auto ranges = CallComponentAs<TIntGauge>(c).GetRanges(scale);
                           return TVariant((*ranges)[range].toMap().value(key).toDouble());
                         },
                         [valid, key](TScriptCall& c) {
                           int scale = 0, range = 0;
                           if (!valid(c, scale, range)) return TVariant();
                           auto& gauge = CallComponentAs<TIntGauge>(c);
                           // The ranges are one property, a list of maps, so a single end cannot
                           // be written alone. The list and the map are copies: the changed map
                           // has to be put back into the list, and the list written as a whole.
                           // RangeEnd[0, 2] := 80 changes "ValueEnd" in the third map of the first
                           // scale and leaves its other keys.
                           QVariantList ranges = *gauge.GetRanges(scale);
                           QVariantMap item = ranges[range].toMap();
                           item.insert(key, c.Double(2));
                           ranges[range] = item;
                           Write(c, *gauge.ScaleAt(scale), "Ranges", ranges);
                           return TVariant();
                         }});
  }
}

// ---- the table view: a value of its focused record by column caption ----

void AddTableViewMembers(TScriptClass& ioClass) {
  ioClass.AddMethod({"Value", 1, 1, [](TScriptCall& c) {
                       auto& view = CallComponentAs<TIntTableView>(c);
                       const QString caption = QText(c, 0).trimmed();
                       // A view that is not active counts as having no result, and the property
                       // then reads as empty text, as it does when no record has the focus.
                       const client::TCommandTable* result = view.IsActive() ? view.Result().get() : nullptr;
                       const int record = view.FocusedRecord();
                       if (!result || !InRange(record, result->RecordCount())) return NoText();
                       // The first column with the caption decides. When its field is not in the
                       // result the answer is empty text, and the search does not go on to a later
                       // column of the same caption.
                       for (TIntTableColumn* column : view.TableColumns())
                         if (column->FieldCaption().trimmed().compare(caption, Qt::CaseInsensitive) == 0)
                           return InRange(column->FieldIndex, result->FieldCount())
                                      ? ValueOf(result->Value(record, column->FieldIndex))
                                      : NoText();
                       return NoText();
                     }});
}

// ---- the spreadsheet: cells by sheet, row and column, 0-based ----

// The cell's value, or null when the sheet index is not valid or the cell was never entered.
const sheet::TCellData* SheetCell(TScriptCall& c, sheet::TValue& oValue) {
  auto& sheet = CallComponentAs<TIntSpreadSheet>(c);
  const std::int64_t table = c.Int64(0), row = c.Int64(1), column = c.Int64(2);
  // Sheet, row and column are checked as 64-bit numbers before they are narrowed; the conversions
  // below rely on it. oValue is set only when a cell is found, and stays an empty value otherwise.
  if (!sheet.CheckSheetIndex(int(std::clamp<std::int64_t>(table, -1, INT32_MAX))) || row < 0 || column < 0 ||
      row > INT32_MAX || column > INT32_MAX)
    return nullptr;
  const sheet::TCellData* cell = sheet.Book().Sheet(int(table)).Find(int(row), int(column));
  if (cell) oValue = sheet.Book().Value(int(table), int(row), int(column));
  return cell;
}

// An error in a cell is handed over as its text, so a script can show it and is not stopped by it.
// A cell without a value gives Null.
TVariant CellValue(const sheet::TValue& iValue) {
  if (iValue.IsNumber()) return TVariant(iValue.Number());
  if (iValue.IsText()) return Text(iValue.Text());
  if (iValue.IsLogical()) return TVariant(iValue.Logical());
  if (iValue.IsError()) return Text(iValue.ToText());
  return TVariant::Null();
}

void AddSpreadSheetMembers(TScriptClass& ioClass) {
  // Active is the spreadsheet's own switch (no property): refreshes held back while it was off
  // come when it is switched on.
  ioClass.AddProperty({"Active", 0,
                       [](TScriptCall& c) { return TVariant(CallComponentAs<TIntSpreadSheet>(c).Active()); },
                       [](TScriptCall& c) {
                         CallComponentAs<TIntSpreadSheet>(c).SetActive(c.Boolean(0));
                         return TVariant();
                       }});
  // The three cell properties share the lookup and the setter and differ in how they present the
  // value, so a further one needs just a row. Read also gets the cell itself, because a null cell
  // means an invalid sheet or a cell that was not entered.
  struct TCellRow {
    const char* Name;
    TVariant (*Read)(const sheet::TCellData*, const sheet::TValue&);
  };
  static const TCellRow kCells[] = {
      {"Cell", [](const sheet::TCellData* iCell,
                  const sheet::TValue& iValue) { return iCell ? CellValue(iValue) : TVariant::Null(); }},
      {"CellAsFloat",
       [](const sheet::TCellData* iCell, const sheet::TValue& iValue) {
         if (!iCell || iValue.IsEmpty()) return TVariant(0.0);
         // Text is not converted, so a cell with the text "12" reads as 0, like an error. A
         // logical true gives 1.
         return TVariant(iValue.IsNumber() ? iValue.Number() : iValue.IsLogical() && iValue.Logical() ? 1.0 : 0.0);
       }},
      {"CellAsString",
       [](const sheet::TCellData* iCell, const sheet::TValue& iValue) {
         return iCell && !iValue.IsEmpty() ? Text(iValue.ToText()) : NoText();
       }},
  };
  for (const TCellRow& row : kCells)
    ioClass.AddProperty({row.Name, 3,
                         [read = row.Read](TScriptCall& c) {
                           sheet::TValue value;
                           const sheet::TCellData* cell = SheetCell(c, value);
                           return read(cell, value);
                         },
                         [](TScriptCall& c) {
                           // The three properties write alike: the new value goes to the sheet as
                           // text, also through CellAsFloat. A sheet index below -1 is passed on
                           // as -1, and an index above the int range is ignored.
                           const std::int64_t table = c.Int64(0), row = c.Int64(1), column = c.Int64(2);
                           if (row <= INT32_MAX && column <= INT32_MAX && table <= INT32_MAX)
                             CallComponentAs<TIntSpreadSheet>(c).WriteCell(int(std::max<std::int64_t>(table, -1)),
                                                                           int(row), int(column), QText(c, 3));
                           return TVariant();
                         }});
  ioClass.AddMethod({"TableCount", 0, 0, [](TScriptCall& c) {
                       return TVariant(int(CallComponentAs<TIntSpreadSheet>(c).Book().SheetCount()));
                     }});
  for (const bool rows : {true, false})
    ioClass.AddMethod({rows ? "TableRows" : "TableColumns", 1, 1, [rows](TScriptCall& c) {
                         auto& sheet = CallComponentAs<TIntSpreadSheet>(c);
                         const int table = int(std::clamp<std::int64_t>(c.Int64(0), -1, INT32_MAX));
                         if (!sheet.CheckSheetIndex(table)) return TVariant(-1);
                         const std::optional<sheet::TArea> used = sheet.Book().Sheet(table).UsedArea();
                         // Counts up to the last used row or column, also when earlier ones are
                         // empty: a used area whose Bottom is 9 gives 10 rows. An empty sheet
                         // gives 0, which keeps it apart from the -1 of an invalid sheet index.
                         return TVariant(!used ? 0 : rows ? used->Bottom + 1 : used->Right + 1);
                       }});
}

// Import from a file inside the allowed folders; the spreadsheet shows its own failures.
void AddSpreadSheetImport(TScriptClass& ioClass, const QStringList& iFolders) {
  ioClass.AddMethod({"Import", 1, 1, [iFolders](TScriptCall& c) {
                       const QString path = AllowedPath(iFolders, QText(c, 0));
                       // The one failure reported to the script from here is a path that is not
                       // allowed; what Import returns is not looked at.
                       if (path.isEmpty())
                         throw TScriptError(
                             model::LnFormat("Unable to import file \"%S\".", {QText(c, 0)}).toStdString());
                       CallComponentAs<TIntSpreadSheet>(c).Import(path);
                       return TVariant();
                     }});
}

// ---- exports and PDF files of the visual kinds, files inside the allowed folders ----

// The kind that exports for the component: the component itself, or the grid holding a view.
template <class T>
T& Exporter(TComponent& iComponent) {
  // A script may hold the view while the export belongs to the control around it, which is the
  // view's parent. A component without a parent ends in the error as well, since qobject_cast
  // gives null for null.
  auto* kind = qobject_cast<T*>(&iComponent);
  if (!kind) kind = qobject_cast<T*>(iComponent.parent());
  if (!kind) throw TScriptError("Object is not of the expected class");
  return *kind;
}

// Whether the file was written; oShown when the kind has shown its failure itself.
using TFileExport = bool (*)(TComponent&, const QString&, bool& oShown);

template <class T>
bool KindExport(TComponent& iComponent, const QString& iFile, bool& oShown) {
  T& kind = Exporter<T>(iComponent);
  // Chosen at compile time for each kind. One whose Export takes a flag before the file leaves the
  // report of a failure to the caller; for the others oShown is set, so that the user is not told
  // twice.
  if constexpr (requires { kind.Export(false, iFile); }) {
    oShown = false;
    return kind.Export(false, iFile);
  } else {
    oShown = true;
    return kind.Export(iFile);
  }
}

// The table is exported by a free function with a result code, so it does not fit KindExport.
// Results other than esWritten count as a failure, which the script gets as an error.
bool TableExport(TComponent& iComponent, const QString& iFile, bool& oShown) {
  oShown = false;
  return ExportTable(Exporter<TIntTable>(iComponent), iFile) == data::esWritten;
}

struct TExportRow {
  const char* Class;
  TFileExport Export;
};

// A class named here must also have a row in kClasses: RegisterKindClasses uses what FindClass
// returns without testing it. For views the template argument is the kind that exports, which
// Exporter finds in the view or its parent.
const TExportRow kExports[] = {
    {"TIntChartView", KindExport<TIntChart>},
    {"TIntMap", KindExport<TIntMap>},
    {"TIntMapChart", KindExport<TIntMapChart>},
    {"TIntMultiChart", KindExport<TIntMultiChart>},
    {"TIntPivot", KindExport<TIntPivot>},
    {"TIntPivotChartView", KindExport<TIntPivotChart>},
    {"TIntRichEdit", KindExport<TIntRichEdit>},
    {"TIntScheduler", KindExport<TIntScheduler>},
    {"TIntSparkView", KindExport<TIntSpark>},
    {"TIntSpreadSheet", KindExport<TIntSpreadSheet>},
    {"TIntSpreadSheetChart", KindExport<TSheetChart>},
    {"TIntSpreadSheetWaterfall", KindExport<TSheetChart>},
    {"TIntTableView", TableExport},
    {"TIntTree", KindExport<TIntTree>},
    {"TIntVerticalTable", KindExport<TIntVerticalTable>},
};

// The classes of kExports and the flow chart, which prints but has no file export. These names
// need a row in kClasses too.
const char* const kPdfClasses[] = {
    "TIntChartView",
    "TIntFlowChart",
    "TIntMap",
    "TIntMapChart",
    "TIntMultiChart",
    "TIntPivot",
    "TIntPivotChartView",
    "TIntRichEdit",
    "TIntScheduler",
    "TIntSparkView",
    "TIntSpreadSheet",
    "TIntSpreadSheetChart",
    "TIntSpreadSheetWaterfall",
    "TIntTableView",
    "TIntTree",
    "TIntVerticalTable",
};

void AddFileExport(TScriptClass& ioClass, TFileExport iExport, const QStringList& iFolders) {
  ioClass.AddMethod({"Export", 1, 1, [iExport, iFolders](TScriptCall& c) {
                       const QString path = ExportPath(c, iFolders);
                       bool shown = false;
                       // The call comes first and sets shown, which is read only after it has
                       // failed. Swapping the two conditions would test shown before it has its
                       // value.
                       if (!iExport(CallComponent(c), path, shown) && !shown)
                         throw TScriptError(
                             model::LnFormat("Unable to export file \"%S\".", {QText(c, 0)}).toStdString());
                       return TVariant();
                     }});
}

// The pages the component prints (a view: its holder's), written as PDF with its own page
// setup; the reason of a failure is the script's error.
void AddPdf(TScriptClass& ioClass, const QStringList& iFolders) {
  ioClass.AddMethod({"PDF", 1, 2, [iFolders](TScriptCall& c) {
                       // Checked before the pages are made, so a path that is not allowed costs no
                       // layout work.
                       const QString path = ExportPath(c, iFolders);
                       TComponent& component = CallComponent(c);
                       TComponent* holder = &component;
                       auto* printer = qobject_cast<widgets::IPrintPages*>(holder);
                       // The parent is tried when the component itself has no pages. From here on
                       // holder is the one that prints, and its name goes into the print texts.
                       // Without a parent printer stays null, and the script gets the export
                       // error.
                       if (!printer && (holder = qobject_cast<TComponent*>(component.parent())))
                         printer = qobject_cast<widgets::IPrintPages*>(holder);
                       const std::unique_ptr<widgets::IPageSource> pages = printer ? printer->PrintPages() : nullptr;
                       if (!pages)
                         throw TScriptError(
                             model::LnFormat("Unable to export file \"%S\".", {QText(c, 0)}).toStdString());
                       QString error;
                       // printer is not null here, since there would be no pages without it. A
                       // failure while writing is reported with its own reason, not with the
                       // general export message.
                       if (!widgets::WritePdf(*pages, path, printer->PrintSetup(),
                                              widgets::TPdfOptions::FromText(c.Has(1) ? QText(c, 1) : QString()),
                                              &error, widgets::ComponentPrintTexts(holder->Name())))
                         throw TScriptError(error.toStdString());
                       return TVariant();
                     }});
}

// What a grid panel prints: the pages of the components its cells hold, in the order of its
// placed controls, each in the grid's own page setup under its PrinterCaption.
struct TGridPages {
  // Owned keeps the page sources alive, and Sources points to the same objects in the form the
  // print calls take, so the struct must outlive those calls. The three lists have the same
  // length, and an index means the same control in each.
  std::vector<std::unique_ptr<widgets::IPageSource>> Owned;
  std::vector<const widgets::IPageSource*> Sources;
  std::vector<widgets::TPageSetup> Setups;
};

TGridPages GridPages(TComponent& iGrid) {
  TGridPages pages;
  const widgets::TPageSetup setup = widgets::PageSetupOfText(iGrid.Value("Printer").toString());
  const QString caption = iGrid.Value("PrinterCaption").toString();
  const QStringList head = caption.isEmpty() ? QStringList() : QStringList{caption};
  const std::vector<TComponent*> children = iGrid.Children();
  std::vector<const TComponent*> done;
  // Follows the list of placed controls and not the order of the children, so the pages come in
  // the order of that list. A name without a matching child is skipped.
  for (const QVariant& item : iGrid.Value("ControlCollection").toList()) {
    const QString name = item.toMap().value("Control").toString();
    const auto child = std::find_if(children.begin(), children.end(), [&name](const TComponent* c) {
      return c->Name().compare(name, Qt::CaseInsensitive) == 0;
    });
    // A control placed twice prints once, where it is placed first.
    if (child == children.end() || std::find(done.begin(), done.end(), *child) != done.end()) continue;
    // Noted before the control is asked for its pages, so one that cannot print is not asked again
    // when it is placed a second time.
    done.push_back(*child);
    auto* printer = qobject_cast<widgets::IPrintPages*>(*child);
    std::unique_ptr<widgets::IPageSource> source = printer ? printer->PrintPages() : nullptr;
    if (!source) continue;
    std::shared_ptr<const widgets::IPageSource> kept(std::move(source));
    // The wrapper adds the caption as heading and is given kept along with the reference, so the
    // pages it forwards to stay alive after this loop step. An empty caption gives no heading
    // line.
    pages.Owned.push_back(std::make_unique<widgets::TForwardingPageSource>(*kept, kept, head));
    pages.Sources.push_back(pages.Owned.back().get());
    pages.Setups.push_back(setup);
  }
  return pages;
}

// The grid's PDF leaves its Printer as it is; its print is the preview, whose setup the grid
// keeps as its Printer (a change of the worksheet).
void AddGridMembers(TScriptClass& ioClass, const QStringList& iFolders) {
  ioClass.AddMethod({"PDF", 1, 2, [iFolders](TScriptCall& c) {
                       const QString path = ExportPath(c, iFolders);
                       TComponent& grid = CallComponent(c);
                       const TGridPages pages = GridPages(grid);
                       // Set beforehand for the case without pages, where the test below ends
                       // before the PDF is written. front() relies on the same order: it is
                       // reached only when there is at least one source and therefore a setup.
                       QString error = model::LnStr("Nothing to print.");
                       if (pages.Sources.empty() ||
                           !widgets::WritePdfSources(pages.Sources, pages.Setups, pages.Setups.front().PageBreak, path,
                                                     widgets::TPdfOptions::FromText(c.Has(1) ? QText(c, 1) : QString()),
                                                     &error, widgets::ComponentPrintTexts(grid.Name())))
                         throw TScriptError(error.toStdString());
                       return TVariant();
                     }});
  ioClass.AddMethod({"Print", 0, 0, [](TScriptCall& c) {
                       TComponent& grid = CallComponent(c);
                       TGridPages pages = GridPages(grid);
                       if (pages.Sources.empty()) return TVariant();
                       widgets::PreviewAll(pages.Sources, pages.Setups, pages.Setups.front().PageBreak,
                                           model::DataHost().Window, widgets::ComponentPrintTexts(grid.Name()));
                       // The setup is read after the preview, which was given the list and may
                       // have changed it. The first entry can stand for the grid because GridPages
                       // starts them all from the same Printer text. With nothing to print the
                       // call returned earlier, and Printer is not written.
                       Write(c, grid, "Printer", QString::fromStdString(pages.Setups.front().ToText()));
                       return TVariant();
                     }});
}

// ---- the rows ----

enum TMembers : unsigned {
  // Bits that a row combines, so mActive | mPrint is 3. A further flag takes the next free bit, 8,
  // and needs its own test in RegisterKindClasses.
  mActive = 1,
  mPrint = 2,
  mRun = 4,
};

// More adds what the flags do not cover and is null when there is nothing to add. It gets the
// class alone, so members that need the allowed folders cannot be added through it.
struct TClassRow {
  const char* Name;
  const char* Ancestor;
  unsigned Members;
  void (*More)(TScriptClass&);
};

// The order counts: an ancestor is looked up when its row is registered, so TDataset has to stand
// before the query, the join and the local table that inherit from it.
const TClassRow kClasses[] = {
    {"TDataset", "TComponent", 0, AddDatasetMembers},
    {"TIntADOCommand", "TComponent", mRun, nullptr},
    {"TIntADOJoin", "TDataset", mRun, nullptr},
    {"TIntADOQuery", "TDataset", mRun, nullptr},
    {"TIntChartView", "TComponent", mActive | mPrint, AddViewTitle},
    {"TIntCommand", "TComponent", 0, AddCommandMembers},
    {"TIntContainer", "TComponent", mRun, nullptr},
    {"TIntFilter", "TComponent", 0, AddFilterMembers},
    {"TIntFlowChart", "TComponent", mPrint, nullptr},
    {"TIntGauge", "TComponent", mActive, AddGaugeMembers},
    {"TIntGrid", "TComponent", 0, nullptr},
    {"TIntImage", "TComponent", 0, nullptr},
    {"TIntImportDimension", "TComponent", mRun, nullptr},
    {"TIntImportTable", "TComponent", mRun, nullptr},
    {"TIntImportTree", "TComponent", mRun, nullptr},
    {"TIntLocalTable", "TDataset", 0, AddLocalTableMembers},
    {"TIntMail", "TComponent", mRun, nullptr},
    {"TIntMap", "TComponent", mActive | mPrint, nullptr},
    {"TIntMapChart", "TComponent", mActive | mPrint, nullptr},
    {"TIntMultiChart", "TComponent", mActive | mPrint, AddChartTitle},
    {"TIntPageControl", "TComponent", 0, AddPageControlMembers},
    {"TIntPivot", "TComponent", mActive | mPrint, nullptr},
    {"TIntPivotChartView", "TComponent", mPrint, nullptr},
    {"TIntRichEdit", "TComponent", mPrint, nullptr},
    {"TIntScheduler", "TComponent", mActive | mPrint, nullptr},
    {"TIntSparkView", "TComponent", mActive | mPrint, nullptr},
    {"TIntSpreadSheet", "TComponent", mPrint, AddSpreadSheetMembers},
    {"TIntSpreadSheetChart", "TComponent", mPrint, nullptr},
    {"TIntSpreadSheetWaterfall", "TComponent", mPrint, nullptr},
    {"TIntTableView", "TComponent", mActive | mPrint, AddTableViewMembers},
    {"TIntTiles", "TComponent", 0, AddTilesMembers},
    {"TIntTree", "TComponent", mActive | mPrint, nullptr},
    {"TIntValue", "TComponent", mActive, nullptr},
    {"TIntVerticalTable", "TComponent", mActive | mPrint, nullptr},
};

}  // namespace

void RegisterKindClasses(script::TScriptEngine& ioEngine, const TScriptSettings& iSettings) {
  for (const TClassRow& row : kClasses) {
    // TComponent has to be registered before this function runs, as it has no row here and most
    // rows name it as their ancestor.
    TScriptClass& c = ioEngine.AddClass(row.Name, ioEngine.FindClass(row.Ancestor));
    if (row.Members & mActive) AddActive(c);
    if (row.Members & mPrint) AddPrint(c);
    if (row.Members & mRun) c.AddMethod({"Run", 0, 0, Run});
    if (row.More) row.More(c);
  }
  // From here on come the members that need the folders of the settings, added to classes the loop
  // has just registered. FindClass gives a const pointer, hence the casts. Its result is not
  // tested, so a class renamed in kClasses must be renamed here as well.
  AddBase64ToFile(*const_cast<TScriptClass*>(ioEngine.FindClass("TIntCommand")), iSettings.Folders);
  AddImageMembers(*const_cast<TScriptClass*>(ioEngine.FindClass("TIntImage")), iSettings.Folders);
  AddExport<TIntLocalTable>(*const_cast<TScriptClass*>(ioEngine.FindClass("TIntLocalTable")), iSettings.Folders);
  AddSpreadSheetImport(*const_cast<TScriptClass*>(ioEngine.FindClass("TIntSpreadSheet")), iSettings.Folders);
  for (const TExportRow& row : kExports)
    AddFileExport(*const_cast<TScriptClass*>(ioEngine.FindClass(row.Class)), row.Export, iSettings.Folders);
  AddGridMembers(*const_cast<TScriptClass*>(ioEngine.FindClass("TIntGrid")), iSettings.Folders);
  for (const char* name : kPdfClasses) AddPdf(*const_cast<TScriptClass*>(ioEngine.FindClass(name)), iSettings.Folders);
  for (const char* name : {"TIntADOQuery", "TIntADOJoin"})
    AddExport<TIntADODataset>(*const_cast<TScriptClass*>(ioEngine.FindClass(name)), iSettings.Folders);
}

}  // namespace zelq::studio
