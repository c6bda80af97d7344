// Drops on a worksheet page: what the component under the point takes, and what a drop makes.
#include "zelq/designer/DesignSelection.h"
#include "zelq/designer/GridGeometry.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Messenger.h"

namespace zelq::designer {

using model::TComponent;
using model::TFrame;

namespace {

const model::TComponentClass* PaletteClass(const model::TClassRegistry& iRegistry, const QString& iEntry) {
  for (const model::TComponentClass* c : iRegistry.Classes())
    if (!c->Palette.Page.isEmpty() && c->Palette.Name == iEntry) return c;
  return nullptr;
}

QString Filled(QString iValue, const TDragData& iData) {
  iValue.replace("{Name}", iData.Name);
  iValue.replace("{Owner}", iData.Owner);
  iValue.replace("{OwnerOwner}", iData.OwnerOwner);
  iValue.replace("{Caption}", iData.Caption);
  iValue.replace("{Path}", iData.Path);
  return iValue;
}

// The component that takes database nodes and filters dropped on the target itself: the target,
// or the view it holds; null when neither does.
TComponent* NodeTaker(TComponent& iTarget) {
  TComponent* c = model::HeldViewOf(&iTarget);
  return qobject_cast<model::INodeDropTarget*>(c) ? c : nullptr;
}

bool Inside(const TComponent* iInner, const TComponent* iOuter) {
  for (const TComponent* p = iInner; p; p = p->ParentComponent())
    if (p == iOuter) return true;
  return false;
}

}  // namespace

TComponent* TDesignSelection::TargetAt(const QPoint& iAt) const {
  if (!Page()) return nullptr;
  // The page's content, not the handles lying above it.
  QWidget* content = Page()->findChild<QWidget*>("Content", Qt::FindDirectChildrenOnly);
  if (!content) return nullptr;
  const QPoint at = content->mapFrom(Page(), iAt);
  QWidget* w = content->childAt(at);
  return widgets::TWorksheetView::ComponentOf(w ? w : content);
}

QPoint TDesignSelection::InWidgetOf(const TComponent& iComponent, const QPoint& iAt) const {
  QWidget* w = Page() ? Page()->WidgetOf(iComponent) : nullptr;
  return w ? w->mapFrom(Page(), iAt) : iAt;
}

TComponent* TDesignSelection::Dragged(const TDragData& iData) const {
  TFrame* frame = Frame();
  if (iData.Kind != dgComponent || !frame || iData.Frame != frame->Name()) return nullptr;
  return frame->FindComponent(iData.Name);
}

bool TDesignSelection::Takes(TComponent& iTarget, const TDragData& iData) const {
  TFrame* frame = Frame();
  if (!frame || frame->Locked() || !DesignMode()) return false;
  model::TDropSource source;
  switch (iData.Kind) {
    case dgPalette: {
      source.Kind = model::dkPalette;
      source.Class = PaletteClass(frame->Registry(), iData.Name);
      // An entry whose kind is not built yet is shown disabled and makes nothing.
      return source.Class && source.Class->Available() && iTarget.AcceptsDrop(source);
    }
    case dgDatabase: {
      // A component that takes nodes itself has nothing made for them.
      if (TComponent* taker = NodeTaker(iTarget)) {
        source.Kind = model::dkDatabaseObject;
        source.NodeKind = iData.NodeKind;
        return taker->AcceptsDrop(source);
      }
      for (const TDatabaseDrop& d : FProgram.DatabaseDrops)
        if (d.NodeKind == iData.NodeKind) {
          if (qobject_cast<TFrame*>(&iTarget) && !d.FrameTakes) return false;
          source.Kind = model::dkDatabaseObject;
          source.NodeKind = iData.NodeKind;
          return iTarget.AcceptsDrop(source);
        }
      return false;
    }
    case dgFile: {
      if (iData.NodeKind != "File") return false;
      // A component that opens a worksheet on a click takes it as its own (the value).
      if (TComponent* taker = NodeTaker(iTarget)) {
        source.Kind = model::dkServerFile;
        return taker->AcceptsDrop(source);
      }
      // Else only a grid takes a worksheet file, as a button that opens it: none until that
      // class is built, as a palette entry of a kind still to come.
      if (!HasCells(iTarget)) return false;
      const model::TComponentClass* made = frame->Registry().Find(FProgram.FileClass);
      if (!made || !made->Available()) return false;
      source.Kind = model::dkServerFile;
      source.Class = made;
      return iTarget.AcceptsDrop(source);
    }
    case dgComponent: {
      TComponent* dragged = Dragged(iData);
      TComponent* taker = NodeTaker(iTarget);
      TComponent& onto = taker ? *taker : iTarget;
      if (!dragged || dragged == &onto || qobject_cast<TFrame*>(dragged) || Inside(&onto, dragged)) return false;
      source.Kind = model::dkComponent;
      source.Class = &dragged->Class();
      return onto.AcceptsDrop(source);
    }
  }
  return false;
}

bool TDesignSelection::AcceptsDrop(const TDragData& iData, const QPoint& iAt) const {
  TComponent* target = TargetAt(iAt);
  return target && Takes(*target, iData);
}

bool TDesignSelection::PlaceInGrid(TComponent& iGrid, TComponent& iControl, TSizeMode iMode, const QPoint& iAt) {
  TFrame* frame = qobject_cast<TFrame*>(model::FrameOf(&iGrid));
  if (!frame || !HasCells(iGrid)) return false;
  QWidget* gridWidget = Page() ? Page()->WidgetOf(iGrid) : nullptr;
  const TGridCells cells(iGrid);
  int column = -1, row = -1;
  TCellRect rect;
  if (gridWidget && GridCellAt(gridWidget, iAt, column, row) && cells.Free(column, row))
    rect = cells.Spread(column, row, iMode);
  else if (FProgram.Presenter && cells.FirstFree(column, row))
    rect = TCellRect::Of(column, row);
  if (!rect.Valid()) return false;
  return frame->SetProperty(iGrid, "ControlCollection",
                            WithCell(iGrid.Value("ControlCollection").toList(), iControl.Name(), rect));
}

TComponent* TDesignSelection::Create(TComponent& iTarget, const QString& iClass, const QString& iBase, TSizeMode iSize,
                                     const QPoint& iAt, const std::vector<std::pair<QString, QString>>& iSettings,
                                     const TDragData& iData) {
  TFrame* frame = Frame();
  TComponent* made = nullptr;
  {
    model::TFrameEdit edit(*frame);
    made = frame->CreateComponent(iClass, iTarget, iBase);
    if (!made) return nullptr;
    if (HasCells(iTarget)) PlaceInGrid(iTarget, *made, iSize, InWidgetOf(iTarget, iAt));
    if (FProgram.Host) made->Init(*FProgram.Host);
    for (const auto& [property, value] : iSettings) {
      const model::TPropertyInfo* info = made->Class().Find(property);
      if (!info) continue;
      const QString text = Filled(value, iData);
      made->SetValue(property, info->Kind == model::pkBool ? QVariant(text == "True") : QVariant(text));
    }
    // The presenter's components from the palette keep a margin inside grid cells.
    if (FProgram.Presenter && iData.Kind == dgPalette && made->Class().Find("Margin"))
      made->SetValue("Margin", HasCells(iTarget));
  }
  return made;
}

bool TDesignSelection::Drop(const TDragData& iData, const QPoint& iAt) {
  TComponent* target = TargetAt(iAt);
  if (!target || !Takes(*target, iData)) return false;
  TFrame* frame = Frame();
  // A data component takes a database node or a filter as its own column, table, tree or
  // filter reference: nothing is made or moved.
  if (auto* taker = qobject_cast<model::INodeDropTarget*>(NodeTaker(*target));
      taker && (iData.Kind == dgDatabase || iData.Kind == dgComponent || iData.Kind == dgFile)) {
    const TComponent* dragged = iData.Kind == dgComponent ? Dragged(iData) : nullptr;
    if (iData.Kind == dgComponent && !dragged) return false;
    {
      model::TFrameEdit edit(*frame);
      if (dragged)
        taker->DropNode("Filter", dragged->Name(), {}, {});
      else if (iData.Kind == dgFile)
        taker->DropNode("File", iData.Path, {}, {});
      else
        taker->DropNode(iData.NodeKind, iData.Name, iData.Owner, iData.OwnerOwner);
    }
    if (FProgram.RefreshInspector) FProgram.RefreshInspector();
    return true;
  }
  QPointer<TComponent> made;
  QString followUp;
  switch (iData.Kind) {
    case dgPalette: {
      const model::TComponentClass* cls = PaletteClass(frame->Registry(), iData.Name);
      if (cls && cls->Available()) {
        // A grid asks for its size first; cancelled, nothing is made.
        if (cls->Palette.AsksGridSize && FProgram.AskGridSize && !FProgram.AskGridSize()) return true;
        made = Create(*target, cls->ClassName, cls->Palette.NameBase, TSizeMode(std::clamp(cls->Palette.Size, 0, 3)),
                      iAt, {}, iData);
        followUp = cls->Palette.FollowUp;
      }
      break;
    }
    case dgDatabase:
      for (const TDatabaseDrop& d : FProgram.DatabaseDrops)
        if (d.NodeKind == iData.NodeKind) {
          made = Create(*target, d.ClassName, {}, TSizeMode(std::clamp(d.Size, 0, 3)), iAt, d.Settings, iData);
          followUp = d.FollowUp;
          break;
        }
      break;
    case dgFile: made = Create(*target, FProgram.FileClass, {}, smCell, iAt, FProgram.FileSettings, iData); break;
    case dgComponent: {
      TComponent* moved = Dragged(iData);
      if (!moved) return false;
      // A document takes a data component's focused record through its cell window, anything
      // else it takes itself (a filter's value in a spreadsheet's cell).
      for (const TDirectDrop& d : FProgram.DirectDrops) {
        if (!target->Class().Is(d.ClassName)) continue;
        const QPoint at = InWidgetOf(*target, iAt);
        if (model::IDirectValueSource* source = model::DirectSourceOf(model::HeldViewOf(moved)))
          source->OpenDirect(model::TDirectTarget(d.Target), target->Name(), at.x(), at.y());
        else if (auto* taker = qobject_cast<model::IComponentDropTarget*>(target))
          taker->DropComponent(*moved, at);
        return true;
      }
      {
        model::TFrameEdit edit(*frame);
        if (TComponent* old = moved->ParentComponent(); old && HasCells(*old))
          frame->SetProperty(*old, "ControlCollection",
                             WithoutControl(old->Value("ControlCollection").toList(), moved->Name()));
        if (moved->ParentComponent() != target) frame->MoveComponent(*moved, *target);
        if (HasCells(*target)) PlaceInGrid(*target, *moved, smCell, InWidgetOf(*target, iAt));
      }
      PlaceControl(moved);
      ShowCatcher();
      return true;
    }
  }
  if (made) {
    PlaceControl(made);
    ShowCatcher();
    if (made && FProgram.Host) {
      if (followUp == "AfterDrop")
        made->AfterDrop(*FProgram.Host, false);
      else if (followUp == "AfterDropData")
        made->AfterDrop(*FProgram.Host, true);
      else if (followUp == "OpenEditor")
        made->OpenEditor(*FProgram.Host);
      else if (!followUp.isEmpty())
        made->DesignCommand(*FProgram.Host, followUp);
    }
  }
  if (FProgram.RefreshInspector) FProgram.RefreshInspector();
  return true;
}

}  // namespace zelq::designer
