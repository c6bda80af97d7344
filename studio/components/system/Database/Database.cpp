/*
 * Runs the SQL of worksheet components over a connection component and describes the four kinds
 * for the kind table. Queries, joins and commands hold only the connection's name; a run looks it
 * up in their frame, opens the connection when needed, builds a statement from Text and Replaces
 * and passes it to TSqlConnection. Datasets keep the result until they are closed, which also
 * happens when their Text changes or their connection is closed through SetActive. Connect and
 * OpenDataset hand errors back as text, while the Run methods and property writes show them. In
 * the designer, Init fills in the connection when the frame has exactly one, and AfterDrop opens
 * an editor through the functions in DatabaseEditors.
 */
#include "Database.h"

#include "Command/Command.h"

#include <QFileDialog>
#include <QFileInfo>

#include "zelq/client/Replacements.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/Export.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/sqljoin/ConnectionString.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

std::string Std(const QString& iText) { return iText.toStdString(); }

// Walks up the parents, starting with the component itself, and gives null outside a frame. The
// const_cast lets read-only callers such as Database() reach the frame, which they get back as
// changeable.
TFrame* FrameOf(const TComponent* iComponent) {
  for (QObject* o = const_cast<TComponent*>(iComponent); o; o = o->parent())
    if (auto* frame = qobject_cast<TFrame*>(o)) return frame;
  return nullptr;
}

// The name is resolved on every call and no pointer is kept, so a connection that was renamed or
// replaced is noticed at the next use. A component of that name but of another kind gives null,
// like an empty name.
TIntADODatabase* NamedDatabase(const TComponent* iComponent) {
  const QString name = iComponent->Value("Connection").toString().trimmed();
  TFrame* frame = FrameOf(iComponent);
  if (name.isEmpty() || !frame) return nullptr;
  return qobject_cast<TIntADODatabase*>(frame->FindComponent(name));
}

// With the Text line "WHERE R = <R>" and the Replaces line "<R>=West", "West" ends up in Values
// and not in Sql. The values keep the order in which BindReplaces returns them, since the
// statement refers to them by position in that list.
TSqlStatement StatementOf(const TComponent& iComponent) {
  client::TStringArray replaces;
  for (const QString& line : iComponent.Value("Replaces").toStringList()) replaces.push_back(Std(line));
  std::string text;
  // Every line gets its break, the last one too. Without it the last word of a line would run into
  // the next, and an SQL comment begun with "--" would swallow the lines after it.
  for (const QString& line : iComponent.Value("Text").toStringList()) text.append(Std(line)).append("\r\n");
  const client::TBoundSql bound = client::BindReplaces(text, client::ParseReplaces(replaces));
  TSqlStatement s;
  s.Sql = QString::fromStdString(bound.Sql);
  for (const std::string& v : bound.Values) s.Values << QString::fromStdString(v);
  return s;
}

// The connection of a query or command, connected; the reason when it is not.
TIntADODatabase* ConnectedDatabase(TIntADODatabase* iDatabase, QString& oError) {
  if (!iDatabase) {
    oError = LnStr("No database connection.");
    return nullptr;
  }
  // A connection that is already open is used as it is. Only a failed Connect gives null here, and
  // it has filled oError.
  if (!iDatabase->Active() && !iDatabase->Connect(oError)) return nullptr;
  return iDatabase;
}

// The designer's step after a query, join or command is dropped: its editor once it has a
// connection, the picker first when it has none.
void OpenAfterDrop(TComponent& iComponent, const std::function<bool()>& iEditor) {
  // The connection is looked up again after the picker, because its OK alone does not prove that
  // the component now names one in this frame. When it still has none, the editor stays closed.
  // The editor's own result is ignored, so Cancel leaves the dropped component in place.
  if (!NamedDatabase(&iComponent)) {
    const auto& pick = DatabaseEditors().DatabaseReference;
    if (!pick || !pick(iComponent) || !NamedDatabase(&iComponent)) return;
  }
  if (iEditor) iEditor();
}

// The records of a result table for the export writers.
class TTableExportSource : public data::IExportSource {
public:
  // Holds a reference only, so the table must outlive the source and must not be replaced while a
  // writer reads from it.
  explicit TTableExportSource(const client::TCommandTable& iTable) : FTable(iTable) {}
  int ColumnCount() const override { return FTable.FieldCount(); }
  std::string Header(int iColumn) const override { return FTable.Fields()[std::size_t(iColumn)].Name; }
  // Only these three field types are exported as numbers. Every other type, dates included, goes
  // through Text.
  bool IsNumber(int iColumn) const override {
    const client::TFieldType t = FTable.Fields()[std::size_t(iColumn)].FieldType;
    return t == client::ftDouble || t == client::ftInteger || t == client::ftInt64;
  }
  int RowCount() const override { return FTable.RecordCount(); }
  // A query result has no groups or totals, so every row is plain data on the first level.
  data::TExportRowKind RowKind(int) const override { return data::erData; }
  int RowLevel(int) const override { return 1; }
  // The view may point into iScratch and holds only until the caller uses that buffer again. A
  // null field gives empty text, so through this method it looks the same as an empty string.
  std::string_view Text(int iRow, int iColumn, std::string& iScratch) const override {
    if (FTable.IsNull(iRow, iColumn)) return {};
    return FTable.AsText(iRow, iColumn, iScratch);
  }
  // False tells the writer that the cell has no number. Without the null check a missing value
  // could not be told from a real number.
  bool Number(int iRow, int iColumn, double& oValue) const override {
    if (FTable.IsNull(iRow, iColumn) || !IsNumber(iColumn)) return false;
    oValue = FTable.Number(iRow, iColumn);
    return true;
  }

private:
  const client::TCommandTable& FTable;
};

TPropertyInfo NotStored(TPropertyInfo iInfo) {
  iInfo.Stored = srNever;
  return iInfo;
}

TPropertyInfo WithDefault(TPropertyInfo iInfo, const QVariant& iDefault) {
  iInfo.Default = iDefault;
  return iInfo;
}

// Active of every kind that opens: read from the component, written through it.
template <class T>
TPropertyInfo ActiveProperty(const QString& iName = "Active") {
  // T needs Active and SetActive. The write returns true even when connecting failed, because
  // SetActive has shown the error by then; reading the property back gives the real state.
  return NotStored(ComputedProperty(
      iName, pkBool, "Boolean",
      [](const TComponent& c) {
        const auto* t = qobject_cast<const T*>(&c);
        return QVariant(t && t->Active());
      },
      [](TComponent& c, const QVariant& v) {
        auto* t = qobject_cast<T*>(&c);
        if (!t) return false;
        t->SetActive(v.toBool());
        return true;
      }));
}

// Database of queries, joins and commands: the connection's name, kept in Connection.
std::vector<TPropertyInfo> ConnectionProperties() {
  // Connection is the stored property but hidden from the inspector. Database is shown but not
  // stored, and it reads and writes Connection, so the two cannot disagree.
  TPropertyInfo connection = StringProperty("Connection");
  connection.Shown = false;
  TPropertyInfo database = NotStored(ComputedProperty(
      "Database", pkString, "TADOConnection", [](const TComponent& c) { return c.Value("Connection"); },
      [](TComponent& c, const QVariant& v) {
        // An equal name is not written again, but the write still counts as accepted.
        if (c.Value("Connection").toString() != v.toString()) c.SetValue("Connection", v.toString());
        return true;
      }));
  return {database, connection};
}

widgets::TKindDescriptor NonVisualRow(const widgets::TKindTable& iTable, TComponentClass iClass) {
  // A list that the kind has set itself is kept; only an empty one is filled from the class name.
  if (iClass.InspectorList.isEmpty()) iClass.InspectorList = StudioListColumn(iClass.ClassName);
  // Not drawn: the worksheet shows no widget for it.
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(iClass),
                             [](TComponent&, widgets::TWorksheetView&, QWidget*) { return nullptr; });
}

}  // namespace

// One set for the whole program, created at the first call, so it can be filled at any time during
// start-up. Its functions are empty until they are installed, which is why callers test them
// first.
TDatabaseEditors& DatabaseEditors() {
  static TDatabaseEditors editors;
  return editors;
}

TIntADODatabase* FindADODatabase(const TComponent* iComponent) {
  TFrame* frame = FrameOf(iComponent);
  if (!frame) return nullptr;
  TIntADODatabase* found = nullptr;
  for (TComponent* c : frame->Tree()) {
    auto* database = qobject_cast<TIntADODatabase*>(c);
    if (!database) continue;
    // A second connection makes the choice ambiguous. Null then leaves the name empty in Init, and
    // the picker asks after the drop.
    if (found) return nullptr;
    found = database;
  }
  return found;
}

// ---- the connection ----

TIntADODatabase::TIntADODatabase(const TComponentClass& iClass, QObject* iParent)
    : TComponent(iClass, iParent), FConnection(std::make_unique<TSqlConnection>()) {}

TIntADODatabase::~TIntADODatabase() = default;

// Returns at once when connected, without looking at the connection text. Parsing comes first, so
// a faulty text is reported without a connection attempt and without a change notice.
bool TIntADODatabase::Connect(QString& oError) {
  if (Active()) return true;
  sqljoin::TConnectionSettings settings;
  std::string error;
  if (!sqljoin::ParseConnectionString(Std(Value("ConnectionString").toString()), settings, error)) {
    oError = QString::fromStdString(error);
    return false;
  }
  // The property holds the encoded password. It is decoded only here, for the call that opens the
  // connection.
  const QString password = QString::fromStdString(client::DecodePassword(Std(Value("Password").toString())));
  const bool ok = FConnection->Open(settings, password, int(Value("ConnectionTimeout").toLongLong()), oError);
  // Sent after a failed attempt too, so whoever shows Active reads the real state again.
  emit Changed("Active");
  return ok;
}

// Setting the present state does nothing. Connecting sends its change notice from within Connect,
// so only the disconnecting branch sends one here.
void TIntADODatabase::SetActive(bool iActive) {
  if (iActive == Active()) return;
  if (!iActive) {
    // Its queries lose their records with the connection.
    if (TFrame* frame = FrameOf(this))
      for (TComponent* c : frame->Tree())
        if (auto* d = qobject_cast<TIntADODataset*>(c); d && d->Database() == this) d->CloseDataset();
    // The datasets that name this connection have been closed by now, so none still reports itself
    // active when the connection goes. A component outside a frame has no such datasets to look
    // for.
    FConnection->Close();
    emit Changed("Active");
    return;
  }
  QString error;
  if (!Connect(error)) ShowDataMessage(error);
}

bool TIntADODatabase::Run() {
  SetActive(true);
  return Active();
}

QStringList TIntADODatabase::SchemaTableNames(bool iSystem) {
  QStringList tables;
  QString error;
  // The test of Active comes first, so a closed connection gives an empty list without a message.
  // After a failure the caller gets whatever the list holds by then.
  if (Active() && !FConnection->Tables(iSystem, tables, error)) ShowDataMessage(error);
  return tables;
}

QStringList TIntADODatabase::SchemaFieldNames(const QString& iTable) {
  QStringList fields;
  QString error;
  if (Active() && !FConnection->Columns(iTable, fields, error)) ShowDataMessage(error);
  return fields;
}

bool TIntADODatabase::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName != "ConnectionString") return TComponent::SetValue(iName, iValue);
  std::string password;
  // TakePassword splits the typed text into the text without the password and the password itself.
  // Only the first goes on to ConnectionString; the second is encoded and stored before it, and if
  // that write is refused the text is not stored either.
  const std::string text = sqljoin::TakePassword(Std(iValue.toString()), password);
  if (!password.empty() && !TComponent::SetValue("Password", QString::fromStdString(client::EncodePassword(password))))
    return false;
  const QString stripped = QString::fromStdString(text);
  // The text is the same apart from the password. The result then tells whether a password was
  // stored, and an open connection stays open.
  if (stripped == Value("ConnectionString").toString()) return !password.empty();
  // Disconnects before the new text is stored, so a live connection never stands beside a text it
  // was not opened with. While the worksheet is being read this is left out.
  if (!Reading()) SetActive(false);
  return TComponent::SetValue(iName, stripped);
}

void TIntADODatabase::AfterDrop(IDesignHost&, bool) { EditConnectionString(); }

bool TIntADODatabase::EditConnectionString() {
  // Disconnects even if the dialog is then cancelled, and the component stays disconnected. With
  // no dialog installed the result is false.
  SetActive(false);
  const auto& edit = DatabaseEditors().ConnectionString;
  return edit && edit(*this);
}

// ---- queries and joins ----

TIntADODataset::TIntADODataset(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

TIntADODatabase* TIntADODataset::Database() const { return NamedDatabase(this); }

TSqlStatement TIntADODataset::Statement() const { return StatementOf(*this); }

bool TIntADODataset::OpenDataset(QString& oError) {
  // An open dataset keeps its records, even if Replaces or the data have changed since. Run closes
  // it first for that reason.
  if (FActive) return true;
  // False with an empty oError. Run and the Active property show only a non-empty error, so
  // reading a worksheet stored as active brings up no message.
  if (Reading()) return false;
  TIntADODatabase* database = ConnectedDatabase(Database(), oError);
  if (!database) return false;
  // The query fills a local result, so a failure leaves the dataset's own fields as they were.
  TSqlResult result;
  if (!database->Connection().Query(Statement(), int(Value("MaxRecords").toLongLong()), result, oError)) return false;
  // The records and the flag are both set before the signals, so a receiver that reads the dataset
  // at once finds it open and complete.
  FResult = std::move(result);
  FActive = true;
  emit ActiveChanged();
  emit Changed("Active");
  return true;
}

void TIntADODataset::CloseDataset() {
  if (!FActive) return;
  // The flag goes first, so a second call, even one from a receiver of the signals, returns at the
  // test above and sends nothing. The reference given out by DatasetTable stays valid but now
  // shows an empty table.
  FActive = false;
  FResult = TSqlResult();
  emit ActiveChanged();
  emit Changed("Active");
}

bool TIntADODataset::Run() {
  // The old records are gone before the new query starts. If it fails, the dataset stays closed.
  CloseDataset();
  QString error;
  if (OpenDataset(error)) return true;
  if (!error.isEmpty()) ShowDataMessage(error);
  return false;
}

bool TIntADODataset::Export(bool iDialog, const QString& iFile) {
  QString file = iFile;
  // With a dialog, iFile is only the suggested name. Cancel gives an empty name, which ends the
  // export with false.
  if (iDialog) file = QFileDialog::getSaveFileName(nullptr, QString(), iFile, "Text (*.txt);;CSV (*.csv)");
  if (file.isEmpty()) return false;
  const TTableExportSource source(FResult.Table);
  // The extension is compared in lower case, so "Sales.CSV" is written as text too. Any other
  // extension goes to ExportRows, where only esWritten counts as success.
  const QString extension = QFileInfo(file).suffix().toLower();
  if (extension == "txt" || extension == "csv") return data::WriteTextFile(source, file);
  return data::ExportRows(source, file) == data::esWritten;
}

bool TIntADODataset::SetValue(const QString& iName, const QVariant& iValue) {
  // The same lines written again keep the records. A change of Replaces does not close the
  // dataset; it takes effect when the dataset is next opened.
  if (iName == "Text" && iValue.toStringList() != Value("Text").toStringList()) CloseDataset();
  return TComponent::SetValue(iName, iValue);
}

void TIntADODataset::Init(IDesignHost&) {
  if (TIntADODatabase* database = FindADODatabase(this)) SetValue("Connection", database->Name());
}

void TIntADODataset::AfterDrop(IDesignHost&, bool) {
  OpenAfterDrop(*this, [this] {
    // A join is also a dataset, so it has to be tested first to get its own editor; any other
    // dataset gets the SQL text dialog.
    if (auto* join = qobject_cast<TIntADOJoin*>(this)) return DatabaseEditors().Join && DatabaseEditors().Join(*join);
    return DatabaseEditors().Text && DatabaseEditors().Text(*this);
  });
}

// ---- the command ----

TIntADOCommand::TIntADOCommand(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

TIntADODatabase* TIntADOCommand::Database() const { return NamedDatabase(this); }

TSqlStatement TIntADOCommand::Statement() const { return StatementOf(*this); }

bool TIntADOCommand::Run() {
  QString error;
  TIntADODatabase* database = ConnectedDatabase(Database(), error);
  // Without a connection Execute is not reached, so error holds either the connection's failure or
  // the statement's. One message covers both.
  if (database && database->Connection().Execute(Statement(), error)) return true;
  ShowDataMessage(error);
  return false;
}

void TIntADOCommand::Init(IDesignHost&) {
  if (TIntADODatabase* database = FindADODatabase(this)) SetValue("Connection", database->Name());
}

void TIntADOCommand::AfterDrop(IDesignHost&, bool) {
  OpenAfterDrop(*this, [this] { return DatabaseEditors().Text && DatabaseEditors().Text(*this); });
}

// ---- the kinds ----

widgets::TKindDescriptor ADODatabaseKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntADODatabase");
  c.IntOptions = kADODatabaseIntOptions;
  c.Properties = ComponentVocabulary();
  // Connected and Active are two names for one state and are read and written through the same
  // functions.
  Append(c.Properties,
         {ActiveProperty<TIntADODatabase>("Connected"), MainColorProperty(), ActiveProperty<TIntADODatabase>(),
          StringsProperty("Tables"), Typed(StringProperty("ConnectionString"), "WideString"),
          IntegerProperty("ConnectionTimeout", 15), IntegerProperty("CommandTimeout", 30),
          // Kept hidden (EncodePassword), never in the connection text.
          Typed(StringProperty("Password"), "string")});
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntADODatabase(cls, p); };
  return NonVisualRow(iTable, std::move(c));
}

namespace {
TPropertyInfo DatasetActiveProperty() {
  return NotStored(ComputedProperty(
      "Active", pkBool, "Boolean",
      [](const TComponent& c) {
        const auto* d = qobject_cast<const TIntADODataset*>(&c);
        return QVariant(d && d->DatasetActive());
      },
      [](TComponent& c, const QVariant& v) {
        auto* d = qobject_cast<TIntADODataset*>(&c);
        if (!d) return false;
        // Switching off always succeeds. Switching on also returns true when opening failed: the
        // error has been shown, and reading the property back gives false.
        if (!v.toBool()) {
          d->CloseDataset();
          return true;
        }
        QString error;
        if (!d->OpenDataset(error) && !error.isEmpty()) ShowDataMessage(error);
        return true;
      }));
}

// Shared by query and join, because OpenDataset and StatementOf read the same property names from
// both. Replaces is added by each kind itself, at its own place in the list.
std::vector<TPropertyInfo> DatasetProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, {DatasetActiveProperty(), MainColorProperty()});
  Append(p, ConnectionProperties());
  Append(p, {StringsProperty("Text")});
  return p;
}

// OpenDataset reads MaxRecords by name, so every dataset kind has to append these.
std::vector<TPropertyInfo> PlatformQueryProperties() {
  return {IntegerProperty("CommandTimeout", 30), IntegerProperty("MaxRecords", 0)};
}
}  // namespace

widgets::TKindDescriptor ADOQueryKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntADOQuery");
  c.IntOptions = kADOQueryIntOptions;
  c.Properties = DatasetProperties();
  Append(c.Properties, {StringsProperty("Replaces")});
  Append(c.Properties, PlatformQueryProperties());
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntADOQuery(cls, p); };
  return NonVisualRow(iTable, std::move(c));
}

widgets::TKindDescriptor ADOJoinKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntADOJoin");
  c.IntOptions = kADOQueryIntOptions;
  c.Properties = DatasetProperties();
  // Running a join reads only Text and Replaces. A change to Tables, Fields or Joins alone
  // therefore does not alter the SQL that is sent.
  Append(c.Properties, {StringsProperty("Tables"), StringsProperty("Fields"), StringsProperty("Joins"),
                        BoolProperty("Distinct"), BoolProperty("FromBrackets"),
                        WithDefault(StringProperty("EscapeChars"), "None"), StringsProperty("Replaces")});
  Append(c.Properties, PlatformQueryProperties());
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntADOJoin(cls, p); };
  return NonVisualRow(iTable, std::move(c));
}

widgets::TKindDescriptor ADOCommandKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntADOCommand");
  c.IntOptions = kADOCommandIntOptions;
  c.Properties = ComponentVocabulary();
  Append(c.Properties, {MainColorProperty()});
  Append(c.Properties, ConnectionProperties());
  // A command has neither Active nor MaxRecords, since it keeps no records and has no open state.
  Append(c.Properties, {StringsProperty("Text"), StringsProperty("Replaces"), IntegerProperty("CommandTimeout", 30)});
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntADOCommand(cls, p); };
  return NonVisualRow(iTable, std::move(c));
}

}  // namespace zelq::studio
