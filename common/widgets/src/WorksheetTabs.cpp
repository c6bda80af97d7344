/*
 * Holds the open frames and shows each in a tab of its own. Tab i and FFrames[i] belong to the
 * same worksheet, and lookups rest on that, so adding, removing or moving must treat both alike.
 * The tabs own the frames, while the views merely refer to them; a view must therefore be deleted
 * before its frame.
 */
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::widgets {

TWorksheetTabs::TWorksheetTabs(QWidget* iParent, const TGuiRegistry& iGui) : QTabWidget(iParent), FGui(iGui) {}

TWorksheetTabs::~TWorksheetTabs() {
  // The views go first: they show the frames.
  while (count()) delete widget(0);
}

// The sign is tested before the cast, so -1, which currentIndex() gives when there are no tabs,
// yields null.
model::TFrame* TWorksheetTabs::FrameAt(int iIndex) const {
  return iIndex >= 0 && std::size_t(iIndex) < FFrames.size() ? FFrames[std::size_t(iIndex)].get() : nullptr;
}

std::vector<QObject*> TWorksheetTabs::Frames() const {
  std::vector<QObject*> list;
  for (const auto& f : FFrames) list.push_back(f.get());
  return list;
}

int TWorksheetTabs::IndexOf(const QString& iFileName) const {
  for (std::size_t i = 0; i < FFrames.size(); ++i)
    if (FFrames[i]->FileName().trimmed().compare(iFileName.trimmed(), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int TWorksheetTabs::AddFrame(std::unique_ptr<model::TFrame> iFrame) {
  model::TFrame* frame = iFrame.get();
  // Stored before addTab, which emits currentChanged for the first tab: a slot that calls
  // FrameAt(0) then finds the frame.
  FFrames.push_back(std::move(iFrame));
  auto* view = new TWorksheetView(*frame, FGui, this);
  view->SetDesignMode(FDesignMode);
  const int index = addTab(view, frame->FileCaption());
  // The index is searched anew at each signal because removals shift it: once tab 0 is closed, the
  // frame added as 2 sits at 1.
  connect(frame, &model::TFrame::CaptionChanged, this, [this, frame] {
    for (std::size_t i = 0; i < FFrames.size(); ++i)
      if (FFrames[i].get() == frame) {
        const QString caption = frame->FileCaption() + (frame->Modified() ? "*" : "");
        if (tabText(int(i)) != caption) setTabText(int(i), caption);
      }
    emit FrameStateChanged();
  });
  setCurrentIndex(index);
  return index;
}

void TWorksheetTabs::SetDesignMode(bool iOn) {
  FDesignMode = iOn;
  for (int i = 0; i < count(); ++i)
    if (auto* view = qobject_cast<TWorksheetView*>(widget(i))) view->SetDesignMode(iOn);
}

void TWorksheetTabs::RemoveAt(int iIndex) {
  if (!FrameAt(iIndex)) return;
  delete widget(iIndex);
  FFrames.erase(FFrames.begin() + iIndex);
}

bool TWorksheetTabs::RenameFocused(const QString& iFile) {
  model::TFrame* f = FocusedFrame();
  if (!f) return false;
  // If another tab already holds the file, that tab comes to the front and nothing is renamed.
  // Saving under the frame's own present name passes.
  if (const int open = IndexOf(iFile); open >= 0 && open != currentIndex()) {
    setCurrentIndex(open);
    return false;
  }
  f->SetFileName(iFile);
  f->SetName(model::NewFrameName());
  return true;
}

bool TWorksheetTabs::NameFree(const model::TFrame* iSelf, const QString& iName) const {
  for (const auto& f : FFrames)
    if (f.get() != iSelf && f->Name() == iName) return false;
  return true;
}

}  // namespace zelq::widgets
