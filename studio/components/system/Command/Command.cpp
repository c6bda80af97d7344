/*
 * Keeps the worksheet components that act without being drawn, and the lookup that finds a
 * component by name. A server command turns its text lines into requests in two passes, first
 * applying the replacements to all of them and then sending them in order; the last request object
 * stays behind for the computed inspector rows. A container resolves each listed name through the
 * same lookup and runs what it finds, which may be a command or another container. Names with a
 * worksheet part depend on a callback that has to be installed beforehand. The kind functions at
 * the end describe both classes to the kind table.
 */
#include "Command/Command.h"

#include "zelq/client/Replacements.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

// Held in a function-local static, so it exists from first use and is empty until
// SetOpenWorksheets fills it; callers must test it before calling.
std::function<std::vector<TFrame*>()>& OpenWorksheets() {
  static std::function<std::vector<TFrame*>()> open;
  return open;
}

// Climbs the parent chain starting at the component itself, so the nearest enclosing frame wins;
// null when no frame owns it.
TFrame* FrameOfComponent(const TComponent* iComponent) {
  for (QObject* o = const_cast<TComponent*>(iComponent); o; o = o->parent())
    if (auto* frame = qobject_cast<TFrame*>(o)) return frame;
  return nullptr;
}

std::string Std(const QString& iText) { return iText.toStdString(); }

std::string JoinLines(const QStringList& iLines) {
  std::string text;
  for (const QString& line : iLines) text.append(Std(line)).append("\r\n");
  return text;
}

// Takes both CRLF and bare LF endings. "a\r\n\r\nb\r\n" gives "a", "" and "b": an empty line
// inside is kept, while the final line end adds none.
client::TStringArray RequestLines(const std::string& iCommand) {
  client::TStringArray lines;
  std::size_t start = 0;
  while (start < iCommand.size()) {
    std::size_t end = iCommand.find('\n', start);
    if (end == std::string::npos) end = iCommand.size();
    std::string line = iCommand.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

QStringList Qt(const std::vector<std::string>& iLines) {
  QStringList out;
  for (const std::string& line : iLines) out << QString::fromStdString(line);
  return out;
}

// The member pointer picks which reply list to show. It is applied to the command's current
// request at each read, so the row stays right after Run replaces the request object.
TPropertyInfo RequestLinesProperty(const QString& iName,
                                   const std::vector<std::string>& (client::TCommand::*iLines)() const) {
  TPropertyInfo p = ComputedProperty(iName, pkStrings, "TStrings", [iLines](const TComponent& c) {
    const auto* command = qobject_cast<const TIntCommand*>(&c);
    return command ? QVariant(Qt((command->Request().*iLines)())) : QVariant(QStringList());
  });
  return p;
}

}  // namespace

// ---- the server command ----

TIntCommand::TIntCommand(const TComponentClass& iClass, QObject* iParent)
    : TComponent(iClass, iParent), FRequest(std::make_unique<client::TCommand>(DataCommand())) {}

TIntCommand::~TIntCommand() = default;

// The reference lasts only until Run creates its next request, which destroys this one; don't keep
// it across a run.
const client::TCommand& TIntCommand::Request() const { return *FRequest; }

bool TIntCommand::Run(bool iMessage) {
  const client::TReplacements replaces = client::ParseReplaces([this] {
    client::TStringArray lines;
    for (const QString& l : Replaces()) lines.push_back(Std(l));
    return lines;
  }());
  // Every command is replaced before the first is sent: a refused value sends nothing at all.
  std::vector<client::TStringArray> requests;
  for (const std::string& command : client::SplitCommands(JoinLines(Text()))) {
    std::string refused;
    const std::optional<std::string> text = client::CommandReplaces(command, replaces, refused);
    if (!text) {
      if (iMessage)
        ShowDataMessage(LnFormat("Replacement \"%S\" holds a line break.", {QString::fromStdString(refused)}));
      // FRequest is still untouched here, so the reply of the previous run remains readable.
      return false;
    }
    requests.push_back(RequestLines(*text));
  }
  bool ok = true;
  // Each command replaces the request before it. If the second of three fails, the first has
  // already been sent, the third never is, and Request() holds the second.
  for (client::TStringArray& lines : requests) {
    // A fresh request on the host's connection as it is now (a new log-on, another server).
    FRequest = std::make_unique<client::TCommand>(DataCommand());
    FRequest->Input() = std::move(lines);
    if (!RunDataRequest(*FRequest, iMessage, this)) {
      ok = false;
      break;
    }
  }
  emit Ran();
  return ok;
}

// ---- the container ----

TIntContainer::TIntContainer(const TComponentClass& iClass, QObject* iParent) : TComponent(iClass, iParent) {}

bool TIntContainer::Run() {
  // A nested call reports success, so a cycle ends here instead of recursing without end.
  if (FRunning) return true;
  FRunning = true;
  // The list as it is now: a component run may change it.
  const QStringList objects = Objects();
  for (const QString& line : objects) {
    const QString name = line.trimmed();
    if (name.isEmpty() || name.startsWith("//")) continue;
    // Looked up just before its turn, so a component that an earlier entry created, renamed or
    // removed is seen as it is now.
    TComponent* c = FindObjectByName(this, name);
    if (!c || c == this) continue;
    if (auto* inner = qobject_cast<TIntContainer*>(c); inner && inner->Running()) continue;
    // The result is dropped on purpose: a failing entry doesn't keep later ones from running.
    if (c->HasIntOption("System") || c->HasIntOption("ObjectRun")) RunComponent(c);
  }
  FRunning = false;
  return true;
}

// ---- running and finding by name ----

bool RunComponent(TComponent* iComponent) {
  auto* runnable = iComponent ? qobject_cast<IRunnable*>(iComponent) : nullptr;
  return runnable && runnable->Run();
}

void SetOpenWorksheets(std::function<std::vector<TFrame*>()> iOpen) { OpenWorksheets() = std::move(iOpen); }

// "Command1" is one part and is sought in the caller's own worksheet; "[Studio\Sales].[Command1]"
// is two parts and goes to the open worksheets, even if it names the caller's own. Three or more
// parts find nothing.
TComponent* FindObjectByName(const TComponent* iComponent, const QString& iName) {
  client::TStringArray parts;
  if (!iComponent || !client::ParseDotList(Std(iName), parts)) return nullptr;
  if (parts.size() == 1) {
    TFrame* frame = FrameOfComponent(iComponent);
    return frame && !parts[0].empty() ? frame->FindComponent(QString::fromStdString(parts[0])) : nullptr;
  }
  if (parts.size() != 2) return nullptr;
  return FindWorksheetComponent(QString::fromStdString(parts[0]), QString::fromStdString(parts[1]));
}

TComponent* FindWorksheetComponent(const QString& iFile, const QString& iName) {
  if (!OpenWorksheets() || iName.trimmed().isEmpty()) return nullptr;
  // The first worksheet with a matching file name decides: if it lacks the component the answer is
  // null, and later ones aren't searched.
  for (TFrame* frame : OpenWorksheets()())
    if (frame && frame->FileName().trimmed().compare(iFile.trimmed(), Qt::CaseInsensitive) == 0)
      return frame->FindComponent(iName.trimmed());
  return nullptr;
}

// ---- the kinds ----

TPropertyInfo MainColorProperty() {
  return Typed(IdentProperty("MainColor", "mcDefault",
                             {"mcDefault", "mcBlue", "mcGreen", "mcMagenta", "mcOrange", "mcPurple", "mcRed", "mcTeal",
                              "mcYellow"}),
               "TMainColor");
}

widgets::TKindDescriptor CommandKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntCommand");
  c.IntOptions = kCommandIntOptions;
  c.Properties = ComponentVocabulary();
  Append(c.Properties, {MainColorProperty(), StringsProperty("Text"), StringsProperty("Replaces"),
                        // What the last run read, for the inspector and scripts; never stored.
                        RequestLinesProperty("Output", &client::TCommand::Output),
                        RequestLinesProperty("Statistic", &client::TCommand::Statistic)});
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntCommand(cls, p); };
  // A list that the catalogue already supplies is kept; the studio column only fills an empty one.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntCommand");
  // Not drawn: the worksheet shows no widget for it.
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c),
                             [](TComponent&, widgets::TWorksheetView&, QWidget*) { return nullptr; });
}

widgets::TKindDescriptor ContainerKind(const widgets::TKindTable& iTable) {
  TComponentClass c = widgets::CatalogueClass(iTable, widgets::prStudio, "TIntContainer");
  c.IntOptions = kContainerIntOptions;
  c.Properties = ComponentVocabulary();
  Append(c.Properties, {MainColorProperty(), StringsProperty("Objects")});
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntContainer(cls, p); };
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntContainer");
  return widgets::ProgramRow(iTable, widgets::prStudio, std::move(c),
                             [](TComponent&, widgets::TWorksheetView&, QWidget*) { return nullptr; });
}

}  // namespace zelq::studio
