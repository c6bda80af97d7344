#include "Button/ButtonActions.h"

#include "Catalogue/Catalogue.h"

#include <cmath>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/pickers/ModelPickers.h"

namespace zelq::components {

using model::TComponent;

namespace {

// One click: the host, the clicked control, its action, its parameters and its worksheet.
struct TCall {
  TActionHost& Host;
  TComponent& Sender;
  QString Action, P1, P2;
  model::TFrame* Frame;

  bool Phone() const { return Host.Phone(); }
  // The component named by Parameter1 (untrimmed), or null when it is blank or names none.
  TComponent* Target() const {
    if (P1.trimmed().isEmpty() || !Frame) return nullptr;
    return Frame->FindComponent(P1);
  }
  // The component's kind answers the action as its target (its catalogue row names it).
  bool Answers(const TComponent* iComponent) const {
    return iComponent && AnswersAction(Host.Program(), iComponent->Class(), Action);
  }
  // The component as the interface, when its kind answers the action.
  template <class I>
  I* As(TComponent* iComponent) const {
    return Answers(iComponent) ? qobject_cast<I*>(iComponent) : nullptr;
  }
  // The target as the interface, when its kind answers the action.
  template <class I>
  I* Target() const {
    return As<I>(Target());
  }
  // The target or, for a view inside its holder, the holder (printing, exporting, zooming
  // work on the holder control).
  template <class I>
  I* Holder() const {
    TComponent* t = Target();
    if (I* i = As<I>(t)) return i;
    return t ? As<I>(t->ParentComponent()) : nullptr;
  }
  // The same for any class that offers the interface.
  template <class I>
  I* AnyHolder() const {
    TComponent* t = Target();
    if (!t) return nullptr;
    if (I* i = qobject_cast<I*>(t)) return i;
    return t->ParentComponent() ? qobject_cast<I*>(t->ParentComponent()) : nullptr;
  }
};

using THandler = void (*)(const TCall&);
struct TActionRow {
  const char* Name;
  THandler Run;
};

void Nothing(const TCall&) {}

// A filter component of the worksheet (its kind row says so).
model::IFilter* FilterComponent(TComponent* iComponent) {
  return iComponent && iComponent->Class().Filter ? model::FilterOf(iComponent) : nullptr;
}

void Clear(const TCall& c) {
  if (!c.Frame) return;
  std::vector<QPointer<TComponent>> filters;
  for (const QString& p : {c.P1, c.P2})
    for (const QString& name : ClearNames(p))
      if (TComponent* f = c.Frame->FindComponent(name); FilterComponent(f)) filters.emplace_back(f);
  // Clearing tells the filter's users, who may rebuild: each filter is cleared while it lives.
  for (const QPointer<TComponent>& f : filters)
    if (model::IFilter* filter = FilterComponent(f)) filter->ClearFilter();
}

void Filter(const TCall& c) {
  TComponent* target = c.Target();
  model::IFilter* filter = FilterComponent(target);
  if (!filter) return;
  // One entry (the field filter's one condition); an empty text empties the selection.
  const std::optional<QString> text = FilterEntryText(c.Host.Pickers(), *target, c.P2);
  if (!text) return;  // a later action on the filter took over, or the filter is gone
  filter->SetFilterItems(text->isEmpty() ? QStringList() : QStringList{*text});
}

void Open(const TCall& c) {
  if (!c.P1.trimmed().isEmpty()) c.Host.OpenWorksheet(c.P1);
}

void OpenExclusive(const TCall& c) {
  if (c.P1.trimmed().isEmpty()) return;
  if (c.Host.CloseAllWorksheets()) c.Host.OpenWorksheet(c.P1);
}

void Refresh(const TCall& c) { c.Host.Refresh(); }
void Close(const TCall& c) { c.Host.CloseWorksheet(); }
void Exit(const TCall& c) { c.Host.ExitProgram(); }

// The settings dialogs work on the worksheet of the control (the control itself when it is one),
// wherever the control sits in the worksheet's layout grids, panels and pages.
model::TFrame* SettingsFrame(const TCall& c) {
  if (auto* f = qobject_cast<model::TFrame*>(&c.Sender)) return f;
  return c.Frame;
}
void LoadSettings(const TCall& c) {
  if (model::TFrame* f = SettingsFrame(c)) c.Host.OpenSettingsDialog(*f, true);
}
void SaveSettings(const TCall& c) {
  if (model::TFrame* f = SettingsFrame(c)) c.Host.OpenSettingsDialog(*f, false);
}

// A modal picker, or on a phone one that shows without waiting; true when it was confirmed.
bool ShowPicker(const TCall& c, std::unique_ptr<pickers::TPicker> iPicker) {
  if (c.Phone()) {
    c.Host.ShowLater(new pickers::TAppPickerDialog(std::move(iPicker), c.Host.DialogParent()));
    return false;
  }
  pickers::TPickerDialog dialog(std::move(iPicker), c.Host.DialogParent());
  return c.Host.ShowModal(dialog) == QDialog::Accepted;
}

// The studio's buttons show the picker's result when they replace their caption.
void CaptionUpdate(const TCall& c) { pickers::ReplaceButtonText(&c.Sender, inspector::DialogResults().Text); }

void Division(const TCall& c) {
  if (ShowPicker(c, pickers::DivisionPicker(c.Host.Pickers(), &c.Sender, c.P1, c.Phone())) &&
      c.Host.Program() == widgets::prStudio)
    CaptionUpdate(c);
}

// ---- the studio's rows ----

void StudioCustomize(const TCall& c) {
  if (auto* t = c.Target<model::ICustomizable>()) t->Customize();
}

void StudioCalculation(const TCall& c) {
  if (!c.P1.trimmed().isEmpty()) c.Host.RunCalculationWindow(c.P1);
}

void StudioDatabaseScript(const TCall& c) {
  if (!c.P1.trimmed().isEmpty()) c.Host.RunScriptWindow(c.P1);
}

void StudioDimension(const TCall& c) {
  if (c.P2.trimmed().isEmpty()) return;
  if (auto* t = c.Target<model::IDimensionTarget>()) t->ChangeDimension(c.P2);
}

void StudioExport(const TCall& c) {
  if (auto* t = c.AnyHolder<model::IExportable>()) t->ExportWithDialog();
}

void StudioInput(const TCall& c) {
  if (auto* t = c.Target<model::IInputTarget>()) t->OpenInput();
}

void StudioPrint(const TCall& c) {
  if (c.P1.isEmpty()) {
    if (c.Frame) c.Host.PrintWorksheet(*c.Frame);
    return;
  }
  if (auto* t = c.AnyHolder<model::IPrintable>()) t->PrintComponent(true);
}

void StudioScript(const TCall& c) {
  // No blank test: a parameter that names no script says so.
  TComponent* t = c.Frame ? c.Frame->FindComponent(c.P1) : nullptr;
  if (auto* run = c.As<model::IRunnable>(t)) {
    run->Run();
    return;
  }
  if (!c.P1.trimmed().isEmpty())
    c.Host.Pickers().Prompt->ShowMessage(model::LnFormat("\"%S\" is not a script.", {c.P1}));
}

void StudioSparkDimension(const TCall& c) {
  if (c.P2.trimmed().isEmpty()) return;
  if (auto* t = c.Target<model::ISparkDimensionTarget>()) t->ChangeSparkDimension(c.P2);
}

void Subtable(const TCall& c) {
  TComponent* t = c.Target();
  if (!c.Answers(t)) return;
  const bool studio = c.Host.Program() == widgets::prStudio;
  if (ShowPicker(c, pickers::ComponentSubtable(c.Host.Pickers(), *t, &c.Sender, c.Phone())) && studio) CaptionUpdate(c);
}

void Subtree(const TCall& c) {
  TComponent* t = c.Target();
  if (!c.Answers(t)) return;
  const bool studio = c.Host.Program() == widgets::prStudio;
  if (ShowPicker(c, pickers::ComponentSubtree(c.Host.Pickers(), *t, &c.Sender, c.Phone())) && studio) CaptionUpdate(c);
}

void Tree(const TCall& c) {
  TComponent* t = c.Target();
  if (!c.Answers(t)) return;
  const bool studio = c.Host.Program() == widgets::prStudio;
  if (auto* r = qobject_cast<model::ITreeReferenceTarget*>(t)) {
    if (r->TreeReference(&c.Sender) && studio) CaptionUpdate(c);
    return;
  }
  // A kind with its own Tree and Table takes the tree picker of its table, which writes Tree.
  if (!t->Class().Find("Tree") || !t->Class().Find("Table")) return;
  if (ShowPicker(c, pickers::TreeReference(c.Host.Pickers(), model::TInspectorTarget(t), t->Value("Tree").toString(),
                                           t->Value("Table").toString(), &c.Sender)) &&
      studio)
    CaptionUpdate(c);
}

void StudioZoom(const TCall& c) {
  if (auto* t = c.Holder<model::IZoomable>()) t->OpenZoom();
}

const TActionRow kStudioRows[] = {
    {"baClear", Clear},
    {"baClose", Close},
    {"baCustomize", StudioCustomize},
    {"baDatabaseCalculation", StudioCalculation},
    {"baDatabaseScript", StudioDatabaseScript},
    {"baDimension", StudioDimension},
    {"baDivision", Division},
    {"baExit", Exit},
    {"baExport", StudioExport},
    {"baFilter", Filter},
    {"baInput", StudioInput},
    {"baLoadSettings", LoadSettings},
    {"baNone", Nothing},
    {"baOpen", Open},
    {"baOpenExclusive", OpenExclusive},
    {"baPrint", StudioPrint},
    {"baRefresh", Refresh},
    {"baSaveSettings", SaveSettings},
    {"baScript", StudioScript},
    {"baSparkDimension", StudioSparkDimension},
    {"baSubtable", Subtable},
    {"baSubtree", Subtree},
    {"baTree", Tree},
    {"baZoom", StudioZoom},
};

// ---- the presenter's rows ----

void PresenterCustomize(const TCall& c) {
  if (auto* t = c.Target<model::ICustomizable>()) t->Customize();
}

void PresenterDimension(const TCall& c) {
  if (c.P2.trimmed().isEmpty()) return;
  if (auto* t = c.Target<model::IDimensionTarget>()) t->ChangeDimension(c.P2);
}

void PresenterDrilldown(const TCall& c) {
  if (auto* t = c.Target<model::IDrilldownTarget>()) t->Drilldown();
}

void PresenterInput(const TCall& c) {
  if (auto* t = c.Target<model::IInputTarget>()) t->OpenInput();
}

// A page of the grid: 0.9 of its width or height, rounded.
void Scroll(const TCall& c, double iX, double iY) {
  auto* t = c.Target<model::IScrollTarget>();
  if (!t) return;
  const QSize size = t->GridSize();
  t->ScrollGrid(int(std::lround(iX * 0.9 * size.width())), int(std::lround(iY * 0.9 * size.height())));
}
void ScrollDown(const TCall& c) { Scroll(c, 0, 1); }
void ScrollLeft(const TCall& c) { Scroll(c, -1, 0); }
void ScrollRight(const TCall& c) { Scroll(c, 1, 0); }
void ScrollUp(const TCall& c) { Scroll(c, 0, -1); }

void Share(const TCall& c) {
  if (auto* t = c.Target<model::IShareable>()) t->Share();
}

void PresenterSparkDimension(const TCall& c) {
  if (c.P2.trimmed().isEmpty()) return;
  if (auto* t = c.Target<model::ISparkDimensionTarget>()) t->ChangeSparkDimension(c.P2);
}

void PresenterZoom(const TCall& c) {
  if (c.Phone()) return;
  if (auto* t = c.Target<model::IZoomable>()) t->OpenZoom();
}

const TActionRow kPresenterRows[] = {
    {"baClear", Clear},
    {"baCustomize", PresenterCustomize},
    {"baDimension", PresenterDimension},
    {"baDivision", Division},
    {"baDrilldown", PresenterDrilldown},
    {"baEdit", PresenterCustomize},
    {"baFilter", Filter},
    {"baInput", PresenterInput},
    {"baLoadSettings", LoadSettings},
    {"baNone", Nothing},
    {"baOpen", Open},
    {"baOpenExclusive", OpenExclusive},
    {"baRefresh", Refresh},
    {"baSaveSettings", SaveSettings},
    {"baScrollDown", ScrollDown},
    {"baScrollLeft", ScrollLeft},
    {"baScrollRight", ScrollRight},
    {"baScrollUp", ScrollUp},
    {"baShare", Share},
    {"baSparkDimension", PresenterSparkDimension},
    {"baSubtable", Subtable},
    {"baSubtree", Subtree},
    {"baTree", Tree},
    {"baZoom", PresenterZoom},
};

template <std::size_t N>
const TActionRow* FindRow(const TActionRow (&iRows)[N], const QString& iAction) {
  for (const TActionRow& r : iRows)
    if (iAction == QLatin1String(r.Name)) return &r;
  return nullptr;
}

}  // namespace

TActionHost* ActionHostOf(const QWidget* iWidget) {
  for (const QWidget* w = iWidget; w; w = w->parentWidget())
    if (auto* h = w->findChild<TActionHost*>(QString(), Qt::FindDirectChildrenOnly)) return h;
  return nullptr;
}

QStringList ActionNames(widgets::TProgram iProgram) {
  QStringList names;
  if (iProgram == widgets::prStudio)
    for (const TActionRow& r : kStudioRows) names << r.Name;
  else
    for (const TActionRow& r : kPresenterRows) names << r.Name;
  return names;
}

void RunButtonAction(TActionHost& iHost, TComponent& iSender, const QString& iAction, const QString& iParameter1,
                     const QString& iParameter2) {
  const TActionRow* row =
      iHost.Program() == widgets::prStudio ? FindRow(kStudioRows, iAction) : FindRow(kPresenterRows, iAction);
  if (!row) return;
  auto* frame = qobject_cast<model::TFrame*>(model::FrameOf(&iSender));
  row->Run(TCall{iHost, iSender, iAction, iParameter1, iParameter2, frame});
}

void RunButtonAction(TActionHost& iHost, TComponent& iSender) {
  RunButtonAction(iHost, iSender, iSender.Value("Action").toString(), iSender.Value("Parameter1").toString(),
                  iSender.Value("Parameter2").toString());
}

std::optional<QString> FilterEntryText(const pickers::TPickerContext& iContext, TComponent& iFilter,
                                       const QString& iParameter) {
  const QString text = iParameter.trimmed();
  const model::IFilter* filter = model::FilterOf(&iFilter);
  if (text.isEmpty() || text.contains('=') || !filter) return text;
  switch (filter->FilterKind()) {
    case model::fkAttributesFilter:
    case model::fkTreeFilter: return text + "=";
    case model::fkFieldFilter: return text;
    case model::fkItemsFilter: break;
  }
  // The item's caption, asked silently: a failure keeps the bare name.
  const QString dimension =
      iContext.Program == pickers::dpStudio ? filter->FilterReference() : filter->FilterDimension();
  if (dimension.isEmpty() || !iContext.Valid()) return text;
  client::TCommand command(*iContext.Connection, true);
  command.Input() = {"SHOW ITEM", "DIMENSION=" + dimension.toStdString(), "ITEM=" + text.toStdString()};
  if (!iContext.Runner->RunFor(command, false, model::RequestSourceOf(&iFilter)))
    return model::Dropped(command) ? std::nullopt : std::optional<QString>(text);
  const client::TCommandTable& t = command.Table();
  const int caption = t.FindIndex("Caption1");
  if (t.RecordCount() != 1 || caption < 0) return text;
  return text + "=" + QString::fromStdString(t.Value(0, caption).AsString());
}

QStringList ClearNames(const QString& iParameter) {
  QString text = iParameter;
  text.replace(';', ',');
  client::TStringArray parts;
  client::ParseCommaList(text.toStdString(), parts);
  QStringList names;
  for (const std::string& p : parts)
    if (const QString name = QString::fromStdString(client::Trim(p)); !name.isEmpty()) names << name;
  return names;
}

}  // namespace zelq::components
