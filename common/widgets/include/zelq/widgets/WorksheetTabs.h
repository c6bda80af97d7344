#pragma once
// The open worksheets of a main window, one tab each, and the names that tests and the
// --ui-test mode find widgets by. The tabs own their frames; a frame's view lives on its tab.
// User-interface thread only.
#include <QTabWidget>
#include <memory>
#include <vector>

#include "zelq/model/Frame.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::widgets {

// Gives a widget its name and its caption as accessible name.
template <class W>
W* Named(W* iWidget, const QString& iName, const QString& iCaption = {}) {
  iWidget->setObjectName(iName);
  iWidget->setAccessibleName(iCaption.isEmpty() ? iName : iCaption);
  return iWidget;
}

class TWorksheetTabs : public QTabWidget {
  Q_OBJECT
public:
  // iGui: the program's GUI registry, which makes every view of the tabs.
  TWorksheetTabs(QWidget* iParent, const TGuiRegistry& iGui);
  ~TWorksheetTabs() override;
  model::TFrame* FocusedFrame() const { return FrameAt(currentIndex()); }
  model::TFrame* FrameAt(int iIndex) const;
  std::vector<QObject*> Frames() const;
  // The tab of that file, trimmed and compared without regard to case; -1 when none.
  int IndexOf(const QString& iFileName) const;
  // Adds the frame's tab and makes it the active one.
  int AddFrame(std::unique_ptr<model::TFrame> iFrame);
  void RemoveAt(int iIndex);
  // Save As without the saving: the focused frame takes the file name iFile and a new frame
  // name, unless another tab shows iFile, which then becomes the active one. True when the
  // focused frame was renamed.
  bool RenameFocused(const QString& iFile);
  // Every view shows the designer's marks (grid lines) while on, new ones too.
  void SetDesignMode(bool iOn);
  // No other open frame bears the name.
  bool NameFree(const model::TFrame* iSelf, const QString& iName) const;

signals:
  // A worksheet's caption or modified mark changed.
  void FrameStateChanged();

private:
  const TGuiRegistry& FGui;
  bool FDesignMode = false;
  std::vector<std::unique_ptr<model::TFrame>> FFrames;  // in tab order
};

}  // namespace zelq::widgets
