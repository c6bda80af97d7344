// The clipboard commands of the selection: Copy, Cut, Paste, Duplicate, Clear.
#include "zelq/client/ClipboardText.h"
#include "zelq/designer/DesignSelection.h"
#include "zelq/model/Language.h"
#include "zelq/model/WorksheetFile.h"

namespace zelq::designer {

using model::TComponent;
using model::TFrame;

// Judges a paste by the kind of target and the number of components alone; the components
// themselves are not looked at. An empty frame or page takes exactly one, a grid as many as it has
// empty cells, and a count below 1 is refused everywhere.
bool PasteFits(const TComponent& iTarget, std::int64_t iCount, bool iSelected, bool iPresenter) {
  if (iCount < 1) return false;
  const bool frame = qobject_cast<const TFrame*>(&iTarget) != nullptr;
  // With nothing selected the frame is the target, and its EditPaste option is not asked; a
  // selected target must have that option.
  if (!iSelected) return frame && IsEmptyContainer(iTarget) && iCount == 1;
  if (!iTarget.HasIntOption("EditPaste")) return false;
  if (frame || iTarget.Class().DesignRole == model::drPage || iTarget.Class().DesignRole == model::drChrome)
    return IsEmptyContainer(iTarget) && iCount == 1;
  // A grid with 4 empty cells takes 4 components and refuses 5, because PasteInto gives each
  // component a cell of its own.
  if (HasCells(iTarget)) return TGridCells(iTarget).EmptyCount() >= iCount;
  // The studio pastes only into frames, pages and grids; the presenter into any container.
  return iPresenter && iTarget.Class().Container;
}

// Frames are left out of the copy, so a selection that holds just the frame ends in the error
// message and the clipboard keeps what it had.
void TDesignSelection::CopyToClipboard() {
  std::vector<const TComponent*> list;
  for (TComponent* c : Controls())
    if (!qobject_cast<TFrame*>(c)) list.push_back(c);
  const QString text = model::ComponentsToText(list);
  if (list.empty() || text.isEmpty()) {
    if (FProgram.Host) FProgram.Host->Prompt().ShowMessage(model::LnStr("Error saving components."));
    return;
  }
  // The count travels with the text, so PasteTarget can tell whether a paste fits without reading
  // the components.
  if (FProgram.WriteClipboard)
    FProgram.WriteClipboard(QString::fromStdString(client::MakeClipboardText(list.size(), text.toStdString())));
}

void TDesignSelection::EditCopy() {
  const auto list = Controls();
  if (list.empty() || Locked(list.front()) || !AllHave("EditCopy")) return;
  CopyToClipboard();
}

void TDesignSelection::EditCut() {
  const auto list = Controls();
  if (list.empty() || Locked(list.front()) || !AllHave("EditCut")) return;
  // The copy has to come first: EditClear deletes the components whose text goes to the clipboard.
  EditCopy();
  EditClear();
}

// Gives the component a paste would go into, or null when none is possible. It changes nothing,
// and of several selected controls the first one is the target.
TComponent* TDesignSelection::PasteTarget() const {
  if (!FProgram.ReadClipboard || !Frame() || Frame()->Locked()) return nullptr;
  std::int64_t count = 0;
  if (!client::ReadClipboardCount(FProgram.ReadClipboard().toStdString(), count)) return nullptr;
  const auto list = Controls();
  TComponent* target = list.empty() ? Frame() : list.front();
  // The frame's own lock was tested at the top, so just a selected target is checked here.
  if (!list.empty() && Locked(target)) return nullptr;
  return PasteFits(*target, count, !list.empty(), FProgram.Presenter) ? target : nullptr;
}

void TDesignSelection::EditPaste() {
  if (!FProgram.ReadClipboard || !Frame()) return;
  // The whole text is read before anything is made: what is not ours, or does not read, or
  // does not fit, changes nothing.
  client::TClipboardContent content;
  if (client::ReadClipboardText(FProgram.ReadClipboard().toStdString(), content) != client::ccOk) return;
  TComponent* target = PasteTarget();
  if (!target) return;
  // Comes after the checks above, so a refused paste leaves open editors alone.
  if (FProgram.CloseEditors) FProgram.CloseEditors();
  PasteInto(*target, content.Blocks);
}

void TDesignSelection::PasteInto(TComponent& iTarget, const std::vector<client::TTextBlock>& iBlocks) {
  TFrame* frame = Frame();
  std::vector<TComponent*> read;
  QPointer<TComponent> target(&iTarget);
  FreeAllCatchers();
  FControls.clear();
  {
    // The inner block ends this edit before handles are made and DirectRefresh is sent.
    model::TFrameEdit edit(*frame);
    if (!model::BlocksToComponents(iBlocks, *frame, iTarget, frame->Registry(), read)) return;
    for (TComponent* c : read) {
      // Into a grid: the next free cells, row after row.
      if (HasCells(iTarget)) {
        int column = 0, row = 0;
        // The cells are worked out anew for each component, because the SetProperty call of the
        // previous one has just taken a cell.
        if (TGridCells(iTarget).FirstFree(column, row))
          frame->SetProperty(
              iTarget, "ControlCollection",
              WithCell(iTarget.Value("ControlCollection").toList(), c->Name(), TCellRect::Of(column, row)));
      }
      // The presenter's pasted controls fill their place.
      if (FProgram.Presenter && c->Class().Find("Align")) frame->SetProperty(*c, "Align", "alClient");
    }
  }
  // The pasted components become the selection. They are added directly and not through
  // AddControl, which would update the inspector once for each of them.
  for (TComponent* c : read) {
    FControls.emplace_back(c);
    MakeCatchers(*c);
  }
  DirectRefresh();
  UpdateInspector();
  ShowCatcher();
}

// The copy goes through the clipboard and replaces what it held. The new component lands beside
// the first selected one, under the same parent.
void TDesignSelection::EditDuplicate() {
  const auto list = Controls();
  if (list.empty() || Locked(list.front()) || !AllHave("EditDuplicate")) return;
  TComponent* parent = list.front()->ParentComponent();
  if (!parent || !parent->HasIntOption("EditPaste")) return;
  CopyToClipboard();
  // Selecting the parent makes it the first control, which is the one PasteTarget picks.
  PlaceControl(parent);
  EditPaste();
}

void TDesignSelection::EditClear() {
  // Works on a copy of the selection, since the loop below removes entries from FControls.
  const auto list = Controls();
  if (list.empty() || Locked(list.front()) || !AllHave("EditClear")) return;
  TFrame* frame = Frame();
  // The inspector and the editors let go of the components before these are deleted.
  if (FProgram.Inspect) FProgram.Inspect(nullptr);
  if (FProgram.CloseEditors) FProgram.CloseEditors();
  {
    model::TFrameEdit edit(*frame);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      TComponent* c = *it;
      // A selected frame is never deleted and stays in the selection.
      if (qobject_cast<TFrame*>(c)) continue;
      FreeCatchers(c);
      FControls.erase(std::remove(FControls.begin(), FControls.end(), QPointer<TComponent>(c)), FControls.end());
      // A page makes another page of its tabs the active one before it goes.
      if (c->Class().DesignRole == model::drPage && FProgram.Host)
        c->DesignCommand(*FProgram.Host, "ActivateOtherPage");
      // Its cell is free again.
      if (TComponent* parent = c->ParentComponent(); parent && HasCells(*parent))
        frame->SetProperty(*parent, "ControlCollection",
                           WithoutControl(parent->Value("ControlCollection").toList(), c->Name()));
      // Deletion comes last: removing the handles, switching the page and freeing the cell all
      // still use the component or its name.
      frame->DeleteComponent(c);
    }
  }
  DirectRefresh();
  UpdateInspector();
}

// True means that the command is one of the five, not that it changed something; a command that
// its own checks turn down still gives true.
bool TDesignSelection::RunEdit(const QString& iCommand) {
  static const std::pair<const char*, void (TDesignSelection::*)()> kCommands[] = {
      {"Cut", &TDesignSelection::EditCut},     {"Copy", &TDesignSelection::EditCopy},
      {"Paste", &TDesignSelection::EditPaste}, {"Duplicate", &TDesignSelection::EditDuplicate},
      {"Clear", &TDesignSelection::EditClear},
  };
  for (const auto& [name, command] : kCommands)
    if (iCommand == name) {
      (this->*command)();
      return true;
    }
  return false;
}

}  // namespace zelq::designer
