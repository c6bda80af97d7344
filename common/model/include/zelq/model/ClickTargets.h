#pragma once
// What a click action (a button's, an image's, a tile's, a value's, a chart's) asks of the
// component it names, one small interface per operation, found with qobject_cast (a filter's
// are IFilter's, Filter.h; a script's IRunnable, Runnable.h). A component
// kind implements the ones it offers; an action whose target lacks the interface, or is of a
// class the action does not name, does nothing. Every operation runs on the user-interface
// thread and may open a window (modal on desktops, not waiting on phones).
//
//   class TIntTable : public TComponent, public ICustomizable, public IScrollTarget {
//     Q_OBJECT
//     Q_INTERFACES(zelq::model::ICustomizable zelq::model::IScrollTarget)
//     ...
#include <QObject>
#include <QSize>
#include <QString>

#include "zelq/client/ComponentTexts.h"
#include "zelq/model/Runnable.h"

namespace zelq::model {

class TComponent;

// The customize window of a data view (its columns, groups and sums).
class ICustomizable {
public:
  virtual ~ICustomizable() = default;
  virtual void Customize() = 0;
};

// The record input window of a table or tree.
class IInputTarget {
public:
  virtual ~IInputTarget() = default;
  virtual void OpenInput() = 0;
};

// A drill down into the focused cell.
class IDrilldownTarget {
public:
  virtual ~IDrilldownTarget() = default;
  virtual void Drilldown() = 0;
};

// The dimension of a component's axis or rows, and the spark dimension of a spark grid.
class IDimensionTarget {
public:
  virtual ~IDimensionTarget() = default;
  virtual void ChangeDimension(const QString& iDimension) = 0;
};
class ISparkDimensionTarget {
public:
  virtual ~ISparkDimensionTarget() = default;
  virtual void ChangeSparkDimension(const QString& iDimension) = 0;
};

// The division of the numbers a component shows (those of its number items that are not fixed).
class IDivisionTarget {
public:
  virtual ~IDivisionTarget() = default;
  virtual void ChangeDivision(client::TDivision iDivision) = 0;
};

// The tree of a tree component, chosen by the user; true when one was chosen (the chosen tree's
// name is then the dialogs' result text). iSender: the control whose click asked.
class ITreeReferenceTarget {
public:
  virtual ~ITreeReferenceTarget() = default;
  virtual bool TreeReference(TComponent* iSender) = 0;
};

// A grid scrolled by whole pages: its shown size and a scroll by pixels (animated where the
// platform animates).
class IScrollTarget {
public:
  virtual ~IScrollTarget() = default;
  virtual QSize GridSize() const = 0;
  virtual void ScrollGrid(int iDx, int iDy) = 0;
};

// A picture or the rows of a component handed to the user: the share sheet of phones, the save
// dialog here.
class IShareable {
public:
  virtual ~IShareable() = default;
  virtual void Share() = 0;
};

// The zoom window of a chart or picture.
class IZoomable {
public:
  virtual ~IZoomable() = default;
  virtual void OpenZoom() = 0;
};

// Printing and exporting one component with their dialogs.
class IPrintable {
public:
  virtual ~IPrintable() = default;
  virtual void PrintComponent(bool iDialog) = 0;
};
class IExportable {
public:
  virtual ~IExportable() = default;
  virtual void ExportWithDialog() = 0;
};

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::ICustomizable, "zelq.model.ICustomizable")
Q_DECLARE_INTERFACE(zelq::model::IInputTarget, "zelq.model.IInputTarget")
Q_DECLARE_INTERFACE(zelq::model::IDrilldownTarget, "zelq.model.IDrilldownTarget")
Q_DECLARE_INTERFACE(zelq::model::IDimensionTarget, "zelq.model.IDimensionTarget")
Q_DECLARE_INTERFACE(zelq::model::ISparkDimensionTarget, "zelq.model.ISparkDimensionTarget")
Q_DECLARE_INTERFACE(zelq::model::IDivisionTarget, "zelq.model.IDivisionTarget")
Q_DECLARE_INTERFACE(zelq::model::ITreeReferenceTarget, "zelq.model.ITreeReferenceTarget")
Q_DECLARE_INTERFACE(zelq::model::IScrollTarget, "zelq.model.IScrollTarget")
Q_DECLARE_INTERFACE(zelq::model::IShareable, "zelq.model.IShareable")
Q_DECLARE_INTERFACE(zelq::model::IZoomable, "zelq.model.IZoomable")
Q_DECLARE_INTERFACE(zelq::model::IPrintable, "zelq.model.IPrintable")
Q_DECLARE_INTERFACE(zelq::model::IExportable, "zelq.model.IExportable")
