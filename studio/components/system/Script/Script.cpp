/*
 * Builds a fresh host, engine and set of published components in Prepare for each run, and for
 * each check of a source that is not empty, and drops them afterwards. The process-wide
 * ScriptEnvironment supplies the host and the settings, so replacing its functions affects later
 * runs of all scripts. Errors pass through KeepError, and the computed rows of ScriptKind read the
 * kept position back. The start script, batch mode and the script member Run all end in RunScript,
 * whose FRunning flag keeps a script from being started inside itself.
 */
#include "Script/Script.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>

#include "Command/Command.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/studio/ScriptComponents.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// Run of another script component: never the one that is running.
void RegisterScriptClass(script::TScriptEngine& ioEngine) {
  // Takes no arguments. A script that is already running yields False to the caller instead of an
  // error. The parent class is looked up in the engine, so this comes after the other
  // registrations in Prepare.
  ioEngine.AddClass("TIntScript", ioEngine.FindClass("TComponent")).AddMethod({"Run", 0, 0, [](script::TScriptCall& c) {
                                                                                 auto& script =
                                                                                     CallComponentAs<TIntScript>(c);
                                                                                 return script::TVariant(
                                                                                     !script.Running() &&
                                                                                     script.RunScript());
                                                                               }});
}

// Stored as a function and called by each Prepare, so the settings are read anew for every run.
TScriptSettings DefaultSettings() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/CalverinStudio";
  return ReadScriptSettings(DataStore(), documents, QDir::tempPath() + "/CalverinStudio");
}

// Starts at the component itself and climbs the QObject parents; null when no frame is among them,
// in which case Prepare publishes nothing.
TFrame* FrameOf(const TComponent* iComponent) {
  for (QObject* o = const_cast<TComponent*>(iComponent); o; o = o->parent())
    if (auto* frame = qobject_cast<TFrame*>(o)) return frame;
  return nullptr;
}

// Blank lines and blanks before the first and after the last character of the text.
QStringList TrimmedLines(const QStringList& iLines) {
  // Works on the joined text, so inner blank lines stay: {"", "  a ", "", "b", ""} gives {"a ",
  // "", "b"}. Blank text needs its own case because splitting it would give one empty line instead
  // of none.
  QString text = iLines.join('\n').trimmed();
  return text.isEmpty() ? QStringList() : text.split('\n');
}

QString LanguageOf(const TComponent& iComponent) { return iComponent.Value("Language").toString(); }

}  // namespace

TScriptEnvironment& ScriptEnvironment() {
  static TScriptEnvironment environment = [] {
    TScriptEnvironment e;
    // The object is passed explicitly: the default argument would call ScriptEnvironment() again
    // while its static is still being initialised.
    ResetScriptEnvironment(e);
    return e;
  }();
  return environment;
}

void ResetScriptEnvironment(TScriptEnvironment& oEnvironment) {
  oEnvironment.MakeHost = [](TIntScript& iScript) { return std::make_unique<TComponentScriptHost>(iScript); };
  oEnvironment.Settings = DefaultSettings;
}

// Here and in the two functions below, any name other than "laBasic" counts as Pascal.
QString ScriptQuote(const QString& iLanguage) { return iLanguage == "laBasic" ? "\"" : "'"; }
QString ScriptDelimiter(const QString& iLanguage) { return iLanguage == "laBasic" ? "" : ";"; }
QString ScriptComment(const QString& iLanguage) { return iLanguage == "laBasic" ? "'" : "//"; }

TComponentScriptHost::TComponentScriptHost(TIntScript& iScript) : FScript(&iScript) {}

void TComponentScriptHost::ShowOutput(const QString& iText) { ShowDataMessage(iText); }

void TComponentScriptHost::ShowInfo(const QString& iText) { ShowDataMessage(iText); }

bool TComponentScriptHost::RunComponent(const QString& iName) {
  // FScript turns null when the component is deleted, and the run is then refused. The namespace
  // is spelled out because this method hides the free function of the same name.
  return FScript && studio::RunComponent(FindObjectByName(FScript, iName));
}

TIntScript::TIntScript(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

TIntScript::~TIntScript() = default;

std::string TIntScript::SourceText() const { return SourceCode().join('\n').toStdString(); }

script::TScriptLanguage TIntScript::Language() const {
  return LanguageOf(*this) == "laBasic" ? script::TScriptLanguage::slBasic : script::TScriptLanguage::slPascal;
}

bool TIntScript::SetValue(const QString& iName, const QVariant& iValue) {
  // While a worksheet is being read the language is stored as it is; otherwise reading a Basic
  // script could trim the source the file holds.
  if (iName != "Language" || Reading()) return TComponent::SetValue(iName, iValue);
  if (iValue.toString() == LanguageOf(*this)) return false;
  const QStringList source = SourceCode();
  if (!TComponent::SetValue(iName, iValue)) return false;
  // The result is not looked at: when the source had nothing to trim, the switch of language still
  // succeeded.
  TComponent::SetValue("SourceCode", TrimmedLines(source));
  return true;
}

// Nothing resets these fields after a success, so they describe the last error and not the last
// run.
void TIntScript::KeepError(const script::TScriptErrorInfo& iError) {
  FErrorMessage = QString::fromStdString(iError.Message);
  FErrorRow = iError.Row;
  FErrorColumn = iError.Column;
}

// Destroyed in reverse order: the components refer to the engine and the engine to the host, so
// this order of members must stay.
struct TIntScript::TPrepared {
  std::unique_ptr<IScriptHost> Host;
  std::unique_ptr<script::TScriptEngine> Engine;
  std::unique_ptr<TScriptComponents> Components;
};

TIntScript::TPrepared TIntScript::Prepare() {
  TPrepared p;
  p.Host = ScriptEnvironment().MakeHost(*this);
  const TScriptSettings settings = ScriptEnvironment().Settings();
  p.Engine = MakeStudioScriptEngine(Language(), *p.Host, settings);
  RegisterComponentClasses(*p.Engine, settings);
  RegisterScriptClass(*p.Engine);
  p.Components = std::make_unique<TScriptComponents>(*p.Engine);
  // The script passes itself along so that it is not published to its own run.
  if (TFrame* frame = FrameOf(this)) PublishWorksheet(*p.Components, *frame, this);
  p.Engine->SetSource(SourceText());
  return p;
}

// The out parameters are optional and are written on failure alone.
bool TIntScript::Check(QString* oError, int* oRow, int* oColumn) {
  if (SourceCode().isEmpty()) return true;
  TPrepared p = Prepare();
  if (p.Engine->Compile()) return true;
  const script::TScriptErrorInfo& error = p.Engine->LastError();
  KeepError(error);
  if (oError) *oError = FErrorMessage;
  if (oRow) *oRow = error.Row;
  if (oColumn) *oColumn = error.Column;
  return false;
}

bool TIntScript::CompileScript() {
  if (Check()) return true;
  // Check's own host went with its TPrepared, so the report needs a new one.
  std::unique_ptr<IScriptHost> host = ScriptEnvironment().MakeHost(*this);
  ReportScriptError(*host, {FErrorMessage.toStdString(), FErrorRow, FErrorColumn});
  return false;
}

bool TIntScript::RunScript() {
  if (FRunning) return false;
  FRunning = true;
  // Clears the flag on every way out, exceptions included. The prepared engine is declared after
  // it and so is destroyed while the flag is still set.
  struct TRunning {
    bool& Flag;
    ~TRunning() { Flag = false; }
  } running{FRunning};
  TPrepared p = Prepare();
  if (RunStudioScript(*p.Engine)) return true;
  // Kept before it is reported, so ErrorRow and ErrorColumn are already right while the host shows
  // the message.
  KeepError(p.Engine->LastError());
  ReportScriptError(*p.Host, p.Engine->LastError());
  return false;
}

void RunFrameScript(TFrame& iFrame) {
  const QString name = iFrame.Value("Script").toString();
  if (name.isEmpty()) return;
  // A missing component and one of another kind both give null here and end in the same message.
  if (auto* script = qobject_cast<TIntScript*>(iFrame.FindComponent(name))) {
    script->RunScript();
    return;
  }
  ShowDataMessage(LnFormat("\"%S\" is not a script.", {name}));
}

bool RunBatchScript(TFrame& iFrame, const QString& iName) {
  auto* script = iName.trimmed().isEmpty() ? nullptr : qobject_cast<TIntScript*>(iFrame.FindComponent(iName.trimmed()));
  if (!script) return false;
  // The script's own result is dropped: true means that a script of this name was found, not that
  // it succeeded.
  script->RunScript();
  return true;
}

widgets::TKindDescriptor ScriptKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntScript");
  c.IntOptions = kScriptIntOptions;
  c.Properties = ComponentVocabulary();
  auto language = [](const TComponent& s) { return LanguageOf(s); };
  Append(c.Properties,
         {StringsProperty("SourceCode"), MainColorProperty(),
          ComputedProperty("ErrorRow", pkInteger, "Integer",
                           [](const TComponent& s) {
                             const auto* script = qobject_cast<const TIntScript*>(&s);
                             return QVariant(qlonglong(script ? script->ErrorRow() : 0));
                           }),
          ComputedProperty("ErrorColumn", pkInteger, "Integer",
                           [](const TComponent& s) {
                             const auto* script = qobject_cast<const TIntScript*>(&s);
                             return QVariant(qlonglong(script ? script->ErrorColumn() : 0));
                           }),
          Typed(IdentProperty("Language", "laPascal", {"laBasic", "laPascal"}), "TScriptLanguage"),
          ComputedProperty("Quote", pkString, "String",
                           [language](const TComponent& s) { return QVariant(ScriptQuote(language(s))); }),
          ComputedProperty("Delimiter", pkString, "String",
                           [language](const TComponent& s) { return QVariant(ScriptDelimiter(language(s))); }),
          ComputedProperty("Comment", pkString, "String",
                           [language](const TComponent& s) { return QVariant(ScriptComment(language(s))); })});
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntScript(cls, p); };
  // The studio's column list fills in when the catalogue row brings none.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntScript");
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c),
                             [](TComponent&, widgets::TWorksheetView&, QWidget*) { return nullptr; });
}

}  // namespace zelq::studio
